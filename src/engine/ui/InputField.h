#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/InputBuffer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Image;
class Text;

enum class LineType { SingleLine, MultiLineNewline };

// A text box edited with the keyboard and the IME. A tap focuses it and selects
// everything; Enter (single line) or a press elsewhere ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    Color caretColor{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
    float caretWidth = 2;
    float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps it on

    void Start() override;
    void Update() override;
    void OnDisable() override;

    const std::string& text() const { return text_; }
    // Filtered and cut to the limit like typed text; reports a change.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    // In UTF-16 code units (an emoji outside the basic plane counts 2); 0 = none.
    int characterLimit() const { return buffer_.characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return buffer_.contentType; }
    void SetContentType(ContentType type);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType type);
    bool multiLine() const { return lineType_ != LineType::SingleLine; }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Code point positions in the text.
    std::size_t caretPosition() const { return buffer_.caretPosition(); }
    std::size_t selectionAnchorPosition() const { return buffer_.selectionAnchor(); }
    // The text shown with the IME's pending composition at the caret.
    std::string DisplayedText() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void ApplyText(const std::string& text, bool notify);
    void ProcessKeyboard();
    void AfterEdit();
    void Refresh();
    void UpdateCaret();
    Image* Caret();

    InputBuffer buffer_;
    std::string text_;
    std::string composition_;
    LineType lineType_ = LineType::SingleLine;
    bool focused_ = false;
    bool ending_ = false;
    double caretShownAt_ = 0;
    Ref<Image> caret_;
};

}  // namespace engine
