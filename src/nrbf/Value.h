#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace nrbf {

class Node;

struct Null {
    bool operator==(const Null&) const = default;
};

// System.Decimal travels as its invariant-culture text. Held by pointer: decimals are rare,
// and a plain string would make every value of every graph twice as large.
struct Decimal {
    explicit Decimal(std::string value = {}) : text(std::make_shared<const std::string>(std::move(value))) {}
    const std::string& Text() const { return *text; }
    bool operator==(const Decimal& other) const { return *text == *other.text; }

private:
    std::shared_ptr<const std::string> text;
};

struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

// Ticks in the low 62 bits, the kind in the top two, as the stream carries them.
struct DateTime {
    std::uint64_t raw = 0;
    bool operator==(const DateTime&) const = default;
};

// A member or element value: null, a primitive, or an object node (class, string, array).
using Value = std::variant<Null, bool, std::uint8_t, std::int8_t, char32_t, std::int16_t, std::uint16_t,
                           std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, Decimal,
                           TimeSpan, DateTime, Node*>;

inline Node* AsNode(const Value& value) {
    const auto* node = std::get_if<Node*>(&value);
    return node ? *node : nullptr;
}

inline bool IsNull(const Value& value) { return std::holds_alternative<Null>(value); }

}  // namespace nrbf
