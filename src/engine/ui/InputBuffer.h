#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class ContentType { Standard, IntegerNumber };

// The editable text of an input field: code points with a caret and a selection.
// Lengths are counted in UTF-16 code units, as the character limit is.
class InputBuffer {
public:
    InputBuffer() = default;

    // Replaces the whole text (filtered and cut to the limit); caret at the end.
    void SetText(std::string_view utf8);
    std::string Text() const;
    // The text with the IME pre-edit string shown at the caret.
    std::string TextWithComposition(std::string_view composition) const;

    // Inserts typed text at the caret, replacing the selection. Characters the content
    // type refuses are dropped; insertion stops at the first character that would pass
    // the limit. Returns whether the text changed.
    bool Insert(std::string_view utf8);
    bool Backspace();
    bool Delete();
    void MoveLeft();
    void MoveRight();
    void MoveHome();
    void MoveEnd();
    void SelectAll();

    bool HasSelection() const { return caret_ != anchor_; }
    std::size_t caretPosition() const { return caret_; }
    std::size_t selectionAnchor() const { return anchor_; }
    std::size_t Utf16Length() const;
    // Bytes of UTF-8 before the caret.
    std::size_t caretByteOffset() const;

    int characterLimit = 0;  // UTF-16 code units; 0 = no limit
    ContentType contentType = ContentType::Standard;
    bool multiLine = false;

    static std::size_t Utf16Length(std::string_view utf8);

private:
    bool Accepts(char32_t c, std::size_t at) const;
    bool EraseSelection();

    std::u32string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
};

}  // namespace engine
