/*
 * Edits text held as UTF-32, so caret and anchor are plain code point indices and a step or an
 * erase cannot split a character. UTF-8 is decoded on the way in and encoded on the way out.
 * SetText and typed input both pass through Insert, which applies the content filter and the
 * limit. The selection lies between anchor and caret, and is empty when they are equal.
 */
#include "engine/ui/InputBuffer.h"

#include <algorithm>
#include <iterator>

#include <utf8.h>

namespace engine {

namespace {

std::u32string ToCodePoints(std::string_view utf8) {
    std::string valid;
    // Malformed bytes are replaced first, because utf8to32 throws on them.
    utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
    std::u32string out;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

// Code points above 0xFFFF take a surrogate pair in UTF-16, so U+1F600 counts 2.
std::size_t UnitsOf(char32_t c) { return c > 0xFFFF ? 2 : 1; }

}  // namespace

std::size_t InputBuffer::Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (char32_t c : ToCodePoints(utf8)) units += UnitsOf(c);
    return units;
}

std::size_t InputBuffer::Utf16Length() const {
    std::size_t units = 0;
    for (char32_t c : text_) units += UnitsOf(c);
    return units;
}

std::size_t InputBuffer::caretByteOffset() const {
    return ToUtf8(std::u32string_view(text_).substr(0, caret_)).size();
}

void InputBuffer::SetText(std::string_view utf8) {
    text_.clear();
    // Both indices are reset with the text, so Insert finds no stale selection to erase.
    caret_ = anchor_ = 0;
    Insert(utf8);
}

std::string InputBuffer::Text() const { return ToUtf8(text_); }

std::string InputBuffer::TextWithComposition(std::string_view composition) const {
    std::u32string shown = text_;
    // The composition goes into a copy and skips the filter and the limit; text_ stays unchanged.
    shown.insert(caret_, ToCodePoints(composition));
    return ToUtf8(shown);
}

bool InputBuffer::Accepts(char32_t c, std::size_t at) const {
    // Dropping the carriage return makes a pasted CR LF pair a single newline where newlines are
    // accepted.
    if (c == U'\r') return false;
    if (c == U'\n') return multiLine && contentType == ContentType::Standard;
    if (c < 0x20 || c == 0x7F) return false;
    if (contentType == ContentType::IntegerNumber) {
        // No digit may go in front of a leading minus: with "-5" and the caret at 0, typing 3 is
        // refused.
        if (c >= U'0' && c <= U'9') return !(at == 0 && !text_.empty() && text_[0] == U'-');
        return c == U'-' && at == 0 && (text_.empty() || text_[0] != U'-');
    }
    return true;
}

bool InputBuffer::Insert(std::string_view utf8) {
    // The selection goes first, which frees its units for the limit. The result is true even if no
    // new character is then accepted.
    bool changed = EraseSelection();
    std::size_t units = Utf16Length();
    for (char32_t c : ToCodePoints(utf8)) {
        if (!Accepts(c, caret_)) continue;
        // With a limit of 3 and "ab" present, inserting U+1F600 and then "c" adds nothing: the
        // first needs 2 units and ends the loop, although "c" alone would fit.
        if (characterLimit > 0 && units + UnitsOf(c) > static_cast<std::size_t>(characterLimit)) break;
        text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(caret_), c);
        units += UnitsOf(c);
        ++caret_;
        changed = true;
    }
    anchor_ = caret_;
    return changed;
}

bool InputBuffer::EraseSelection() {
    if (!HasSelection()) return false;
    const std::size_t from = std::min(caret_, anchor_);
    const std::size_t to = std::max(caret_, anchor_);
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
    return true;
}

bool InputBuffer::Backspace() {
    if (EraseSelection()) return true;
    if (caret_ == 0) return false;
    text_.erase(--caret_, 1);
    anchor_ = caret_;
    return true;
}

bool InputBuffer::Delete() {
    if (EraseSelection()) return true;
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, 1);
    // The anchor needs no update, as it equals the caret here and neither moves.
    return true;
}

void InputBuffer::MoveLeft() {
    // With a selection, the caret goes to its left edge without a further step.
    if (HasSelection()) caret_ = std::min(caret_, anchor_);
    else if (caret_ > 0) --caret_;
    anchor_ = caret_;
}

void InputBuffer::MoveRight() {
    if (HasSelection()) caret_ = std::max(caret_, anchor_);
    else if (caret_ < text_.size()) ++caret_;
    anchor_ = caret_;
}

void InputBuffer::MoveHome() { caret_ = anchor_ = 0; }

void InputBuffer::MoveEnd() { caret_ = anchor_ = text_.size(); }

void InputBuffer::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

}  // namespace engine
