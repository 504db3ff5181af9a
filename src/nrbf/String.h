#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nrbf {

// A nullable, immutable UTF-8 string with the platform's reference semantics: copies share
// one string object (written once, then referenced), equal texts built apart stay two
// objects. Null is not "".
class String {
public:
    String() = default;
    String(const char* text) : text_(std::make_shared<const std::string>(text)) {}
    String(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    String(std::string_view text) : text_(std::make_shared<const std::string>(text)) {}
    // Shares an existing string object (used when reading a stream).
    explicit String(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
    const std::shared_ptr<const std::string>& Shared() const { return text_; }

    bool IsNull() const { return text_ == nullptr; }
    // The text; "" for null.
    const std::string& Value() const {
        static const std::string empty;
        return text_ ? *text_ : empty;
    }
    // Which string object this is, for sharing; nullptr for null.
    const void* Identity() const { return text_.get(); }

    friend bool operator==(const String& a, const String& b) {
        if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
        return *a.text_ == *b.text_;
    }
    friend bool operator==(const String& a, std::string_view b) { return !a.IsNull() && *a.text_ == b; }
    friend bool operator==(const String& a, const char* b) { return a == std::string_view(b); }

private:
    std::shared_ptr<const std::string> text_;
};

}  // namespace nrbf

template <>
struct std::hash<nrbf::String> {
    std::size_t operator()(const nrbf::String& s) const noexcept { return std::hash<std::string>()(s.Value()); }
};
