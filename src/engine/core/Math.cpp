/*
 * Converts colours to and from hex text, mapping each byte 0..255 to a float 0..1 and back.
 */
#include "engine/core/Math.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The caller must make sure at + 1 is inside hex, as FromHex does by its length check. "80" gives
// 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
bool ReadByte(std::string_view hex, std::size_t at, float& value) {
    const int high = HexDigit(hex[at]);
    const int low = HexDigit(hex[at + 1]);
    if (high < 0 || low < 0) return false;
    value = static_cast<float>(high * 16 + low) / 255.0f;
    return true;
}

// Rounds to the nearest byte: 0.5 becomes 127.5 and then 128.
int ToByte(float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

Color Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return White();
    Color color;
    if (!ReadByte(hex, 0, color.r) || !ReadByte(hex, 2, color.g) || !ReadByte(hex, 4, color.b)) return White();
    if (hex.size() == 8 && !ReadByte(hex, 6, color.a)) return White();
    return color;
}

std::string Color::ToHex() const {
    // Alpha is compared after rounding, so 0.999 (254.745, rounded to 255) counts as opaque and is
    // left out.
    if (ToByte(a) == 255) return fmt::format("{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b));
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

}  // namespace engine
