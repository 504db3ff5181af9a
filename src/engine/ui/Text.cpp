/*
 * Keeps two layouts of the same string: one measured in canvas units for the preferred size, and
 * one made at the target's pixel size for drawing. The look setters go through Changed, which
 * marks the measurement stale and the vertices dirty. BuildMesh makes the drawn layout and
 * DrawMesh hands it to the backend, so nothing is drawn until BuildMesh has run with a shaper and
 * a rectangle.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextShaper.h"

namespace engine {

namespace {
// Never freed here, so the shaper has to outlive the texts that use it.
TextShaper* sharedShaper = nullptr;
// Tall enough that measuring never runs out of room.
constexpr float UnboundedHeight = 1.0e6f;
}  // namespace

void Text::SetDefaultShaper(TextShaper* shaper) { sharedShaper = shaper; }
TextShaper* Text::defaultShaper() { return sharedShaper; }

void Text::SetShaper(TextShaper* shaper) {
    shaper_ = shaper;
    Changed();
}

TextShaper* Text::shaper() const { return shaper_ ? shaper_ : sharedShaper; }

void Text::Changed() {
    measureValid_ = false;
    SetVerticesDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFontSize(int size) {
    style_.fontSize = size;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    style_.alignment = alignment;
    Changed();
}

void Text::SetSupportRichText(bool rich) {
    style_.richText = rich;
    Changed();
}

void Text::SetBold(bool bold) {
    style_.bold = bold;
    Changed();
}

void Text::SetItalic(bool italic) {
    style_.italic = italic;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    style_.lineSpacing = spacing;
    Changed();
}

void Text::SetWrap(bool wrap) {
    style_.wrap = wrap;
    Changed();
}

const TextLayout* Text::MeasuredLayout() {
    TextShaper* shaperToUse = shaper();
    if (!shaperToUse) return nullptr;
    RectTransform* rect = rectTransform();
    const float width = rect ? rect->rect().width : 0;
    // The rectangle can be resized without Changed being called, so the width is compared as well.
    if (!measureValid_ || width != measuredWidth_ || !measured_) {
        TextStyle style = style_;
        style.color = color();
        measured_ = shaperToUse->Layout(text_, style, Vector2{width, UnboundedHeight});
        measuredWidth_ = width;
        measureValid_ = true;
        ++layouts_;
    }
    // The caller only borrows this pointer; a later measurement may replace the layout behind it.
    return measured_.get();
}

float Text::preferredWidth() {
    const TextLayout* layout = MeasuredLayout();
    return layout ? layout->preferredWidth : 0;
}

float Text::preferredHeight() {
    const TextLayout* layout = MeasuredLayout();
    return layout ? layout->preferredHeight : 0;
}

void Text::BuildMesh(UIMesh&, const GraphicDrawState& state, Color) {
    TextShaper* shaperToUse = shaper();
    RectTransform* rect = rectTransform();
    if (!shaperToUse || !rect) {
        // Dropping the old layout makes DrawMesh draw nothing instead of stale text.
        drawn_.reset();
        return;
    }
    TextStyle style = style_;
    // Size 14 at 1.5 pixels per unit becomes 21. At 0.02 it would round to 0, so the floor keeps
    // it at 1.
    style.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(style_.fontSize) * state.pixelsPerUnit)));
    // Alpha is fixed at 1 so that a fade leaves the style equal to the drawn one and needs no new
    // layout; DrawMesh applies the real alpha.
    style.color = Color{color().r, color().g, color().b, 1};
    const Vector2 box{rect->rect().width * state.pixelsPerUnit, rect->rect().height * state.pixelsPerUnit};
    // A fade or a move changes the mesh but not the layout.
    if (drawn_ && text_ == drawnText_ && style == drawnStyle_ && box == drawnBox_) return;
    drawn_ = shaperToUse->Layout(text_, style, box);
    drawnText_ = text_;
    drawnStyle_ = style;
    drawnBox_ = box;
    drawnScale_ = state.pixelsPerUnit;
    ++layouts_;
}

void Text::DrawMesh(RenderBackend& backend, const UIMesh&, const GraphicDrawState& state, Color color) {
    if (!drawn_) return;
    // The layout carries the text's colour; tint and every alpha come on top.
    const Color tint{tintColor().r, tintColor().g, tintColor().b, color.a};
    backend.DrawText(*drawn_, state.frame.topLeft, tint);
}

}  // namespace engine
