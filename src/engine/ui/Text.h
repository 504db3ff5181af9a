#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"

namespace engine {

class TextShaper;

// A label laid out by the shared text shaper: rich text, alignment, wrapping.
// Sizes are canvas units; the layout is made at the target's pixel size and kept
// until the text, its look or its box changes.
class Text : public Graphic {
public:
    // The shaper every text uses unless given its own (the app sets it at start).
    static void SetDefaultShaper(TextShaper* shaper);
    static TextShaper* defaultShaper();
    void SetShaper(TextShaper* shaper);

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    int fontSize() const { return style_.fontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return style_.alignment; }
    void SetAlignment(TextAnchor alignment);
    bool supportRichText() const { return style_.richText; }
    void SetSupportRichText(bool rich);
    bool bold() const { return style_.bold; }
    void SetBold(bool bold);
    bool italic() const { return style_.italic; }
    void SetItalic(bool italic);
    float lineSpacing() const { return style_.lineSpacing; }
    void SetLineSpacing(float spacing);
    // Whether lines wrap at the rectangle's width.
    bool wrap() const { return style_.wrap; }
    void SetWrap(bool wrap);

    // Size of the text in canvas units: widest line unwrapped, height as wrapped
    // at the current width.
    float preferredWidth();
    float preferredHeight();
    Vector2 PreferredSize() { return Vector2{preferredWidth(), preferredHeight()}; }

    // The layout last drawn (null before the first draw), in target pixels, and
    // the pixels per canvas unit it was made at.
    const TextLayout* drawnLayout() const { return drawn_.get(); }
    float drawnPixelsPerUnit() const { return drawnScale_; }
    // Layouts asked of the shaper so far.
    std::uint64_t layoutCount() const { return layouts_; }

protected:
    void BuildMesh(UIMesh& mesh, const GraphicDrawState& state, Color color) override;
    void DrawMesh(RenderBackend& backend, const UIMesh& mesh, const GraphicDrawState& state, Color color) override;

private:
    TextShaper* shaper() const;
    void Changed();
    const TextLayout* MeasuredLayout();

    std::string text_;
    TextStyle style_;
    TextShaper* shaper_ = nullptr;

    std::shared_ptr<const TextLayout> drawn_;
    TextStyle drawnStyle_;
    Vector2 drawnBox_{-1, -1};
    std::string drawnText_;
    float drawnScale_ = 1;

    std::shared_ptr<const TextLayout> measured_;
    float measuredWidth_ = -1;
    bool measureValid_ = false;

    std::uint64_t layouts_ = 0;
};

}  // namespace engine
