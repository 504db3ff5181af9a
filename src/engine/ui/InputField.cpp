/*
 * Connects an InputBuffer to the keyboard, the IME and the components that show the text. While
 * focused, Update feeds the frame's input to the buffer, copies the result to text_, refreshes the
 * label and then notifies listeners. Text set from code takes ApplyText instead, with the same
 * filter. Focus and the event system's selection are kept in step from both sides, so activation
 * and deactivation have to tolerate being called again from within themselves.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

void InputField::Start() {
    // Typed text is shown as typed, tags included.
    if (Text* shown = textComponent.Get()) shown->SetSupportRichText(false);
    Refresh();
}

void InputField::SetText(const std::string& text) { ApplyText(text, true); }

void InputField::SetTextWithoutNotify(const std::string& text) { ApplyText(text, false); }

void InputField::ApplyText(const std::string& text, bool notify) {
    buffer_.SetText(text);
    const std::string accepted = buffer_.Text();
    // Compares the filtered text, so input that filters down to the current text raises no event.
    // The caret has moved to the end even then.
    if (accepted == text_) return;
    text_ = accepted;
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    buffer_.characterLimit = limit;
    // Runs the present text through the new rule: with "hello" and a limit of 3 it becomes "hel",
    // and listeners are told.
    ApplyText(text_, true);
}

void InputField::SetContentType(ContentType type) {
    buffer_.contentType = type;
    ApplyText(text_, true);
}

void InputField::SetLineType(LineType type) {
    lineType_ = type;
    buffer_.multiLine = type != LineType::SingleLine;
    ApplyText(text_, true);
}

std::string InputField::DisplayedText() const { return buffer_.TextWithComposition(composition_); }

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    if (focused_ || !gameObject().activeInHierarchy() || !IsInteractable()) return;
    // Set before the object is selected, so that an OnSelect arriving from that call finds the
    // field focused and returns at once.
    focused_ = true;
    buffer_.SelectAll();
    // Restarts the blink, so the caret begins in its visible half.
    caretShownAt_ = Time::unscaledTime();
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_ || ending_) return;
    // Clearing focused_ before the selection stops a nested call from OnDeselect. ending_ also
    // blocks a second end while onEndEdit listeners run, even if one of them focuses the field
    // again.
    ending_ = true;
    focused_ = false;
    composition_.clear();
    buffer_.MoveEnd();
    Refresh();
    // Update does nothing once focus is lost, so the caret is hidden here.
    UpdateCaret();
    // The selection is cleared just when it is still this object; otherwise another object's new
    // selection would be lost.
    if (EventSystem* events = EventSystem::current(); events && events->currentSelectedGameObject() == &gameObject())
        events->SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
    ending_ = false;
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    ProcessKeyboard();
    UpdateCaret();
}

void InputField::ProcessKeyboard() {
    bool changed = false;
    bool endEdit = false;
    bool sawNewline = false;
    bool sawBackspace = false;
    std::string pending;
    // Plain bytes are collected and inserted together, because a UTF-8 character can span several
    // chars and a lone byte would be replaced as invalid. Flushing before a newline or backspace
    // keeps the typed order.
    auto flush = [&] {
        if (!pending.empty()) changed |= buffer_.Insert(pending);
        pending.clear();
    };
    auto newline = [&] {
        if (multiLine()) changed |= buffer_.Insert("\n");
        else endEdit = true;
    };
    for (char c : Input::inputString()) {
        // In a single-line field, whatever follows Enter in the same frame is dropped.
        if (endEdit) break;
        if (c == '\n' || c == '\r') {
            flush();
            sawNewline = true;
            newline();
        } else if (c == '\b') {
            flush();
            sawBackspace = true;
            changed |= buffer_.Backspace();
        } else {
            pending += c;
        }
    }
    if (!endEdit) flush();

    if (!endEdit) {
        // Backspace and Return can show up both as characters and as key presses; the saw flags
        // keep one press from acting twice.
        if (Input::GetKeyDown(Key::Backspace) && !sawBackspace) changed |= buffer_.Backspace();
        if (Input::GetKeyDown(Key::Delete)) changed |= buffer_.Delete();
        if (Input::GetKeyDown(Key::Left)) buffer_.MoveLeft();
        if (Input::GetKeyDown(Key::Right)) buffer_.MoveRight();
        if (Input::GetKeyDown(Key::Home)) buffer_.MoveHome();
        if (Input::GetKeyDown(Key::End)) buffer_.MoveEnd();
        if (Input::GetKeyDown(Key::Return) && !sawNewline) newline();
    }

    const std::string composition = Input::compositionString();
    const bool compositionChanged = composition != composition_;
    composition_ = composition;
    if (changed) {
        // text_ is updated before Refresh and the listeners, so a handler that reads text() gets
        // the new value.
        text_ = buffer_.Text();
        caretShownAt_ = Time::unscaledTime();
    }
    if (changed || compositionChanged) Refresh();
    if (changed) onValueChanged.Invoke(text_);
    // Ending comes last, so onEndEdit follows the final onValueChanged and carries the same edits.
    if (endEdit) DeactivateInputField();
}

void InputField::Refresh() {
    const std::string shown = DisplayedText();
    if (Text* label = textComponent.Get()) label->SetText(shown);
    // A pending composition counts as shown text and hides the placeholder too.
    if (Graphic* hint = placeholder.Get()) SetComponentEnabled(*hint, shown.empty());
}

Image* InputField::Caret() {
    // An existing caret is returned even without focus, so that it can be hidden; a new one is
    // created just while focused.
    if (Image* caret = caret_.Get()) return caret;
    Text* label = textComponent.Get();
    if (!label || !focused_) return nullptr;
    GameObject& object = CreateUIObject(gameObject().scene(), "Caret", &label->transform());
    Image& caret = object.AddComponent<Image>();
    // Presses on the caret should reach what lies beneath it.
    caret.raycastTarget = false;
    caret.SetColor(caretColor);
    caret_ = Ref<Image>(caret);
    return &caret;
}

void InputField::UpdateCaret() {
    Image* caret = Caret();
    if (!caret) return;
    const double shownFor = Time::unscaledTime() - caretShownAt_;
    // Visible in the first half of each cycle. At 0.85 blinks per second a cycle lasts about 1.18
    // s, so the caret shows for about 0.59 s.
    const bool blinkOn = caretBlinkRate <= 0 || std::fmod(shownFor * caretBlinkRate, 1.0) < 0.5;
    const bool visible = focused_ && !buffer_.HasSelection() && blinkOn;
    if (caret->gameObject().activeSelf() != visible) caret->gameObject().SetActive(visible);
    Text* label = textComponent.Get();
    RectTransform* rect = caret->rectTransform();
    if (!visible || !label || !rect) return;

    // The caret sits after the composition, where the next character will go.
    const std::size_t offset = buffer_.caretByteOffset() + composition_.size();
    // Converts the drawn layout's pixels to canvas units; the fallback of 1 avoids dividing by
    // zero before the label has been drawn.
    const float scale = label->drawnPixelsPerUnit() > 0 ? label->drawnPixelsPerUnit() : 1;
    float x = 0, y = 0, height = static_cast<float>(label->fontSize()) * scale;
    if (const TextLayout* layout = label->drawnLayout()) {
        const CharacterBox* before = nullptr;
        for (const CharacterBox& box : layout->characters) {
            // The first box at or past the offset gives the caret its left edge. Clearing before
            // keeps the code after the loop from moving it to the end.
            if (box.byteOffset >= offset) {
                x = box.rect.x;
                y = box.rect.y;
                height = box.rect.height;
                before = nullptr;
                break;
            }
            before = &box;
        }
        // The caret is past the last character, so it takes that box's right edge.
        if (before) {
            x = before->rect.x + before->rect.width;
            y = before->rect.y;
            height = before->rect.height;
        } else if (layout->characters.empty() && !layout->lines.empty()) {
            // With no characters, the line's left edge still reflects the label's alignment.
            x = layout->lines.front().left;
        }
    }
    // Layout y grows downwards from the top left, so the caret is anchored there and y is negated.
    // At scale 2, a pixel position of (30, 10) becomes (15, -5).
    rect->anchorMin = Vector2{0, 1};
    rect->anchorMax = Vector2{0, 1};
    rect->pivot = Vector2{0, 1};
    rect->anchoredPosition = Vector2{x / scale, -y / scale};
    rect->sizeDelta = Vector2{caretWidth, height / scale};
}

}  // namespace engine
