/*
 * Turns floats and strings into JSON text. A float is expanded to its exact decimal digits,
 * rounded to the wanted precision and laid out as fixed or exponent notation, then read back to
 * see whether the short form was enough. Strings are copied byte by byte, with escapes put in
 * where needed. The functions share no state and can be called in any order.
 */
#include "app/storage/JsonText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

namespace app {

namespace {

// The exact decimal digits of a finite non-zero value and its decimal exponent
// (value = d.ddd... x 10^exponent).
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Expects a finite, non-negative value, since the first character is taken as a digit.
// "1.5000...e-01" becomes digits "15000..." and exponent -1.
Decimal ExactDecimal(double magnitude) {
    // 767 fractional digits hold every double exactly; floats need far fewer.
    char buffer[800];
    std::snprintf(buffer, sizeof buffer, "%.760e", magnitude);
    std::string text(buffer);
    std::size_t e = text.find('e');
    Decimal decimal;
    decimal.exponent = std::atoi(text.c_str() + e + 1);
    decimal.digits = text.substr(0, 1) + text.substr(2, e - 2);
    return decimal;
}

// Rounds half away from zero to `precision` digits and drops trailing zeros.
Decimal Round(Decimal decimal, int precision) {
    std::string& d = decimal.digits;
    if (static_cast<int>(d.size()) > precision) {
        // Only the first dropped digit decides, which is enough because the digits are exact and
        // not already rounded.
        bool up = d[precision] >= '5';
        d.resize(precision);
        for (int i = precision - 1; up && i >= 0; --i) {
            if (d[i] == '9') {
                d[i] = '0';
            } else {
                ++d[i];
                up = false;
            }
        }
        // The carry ran off the front: "9996" at precision 3 becomes "000", then "100" with the
        // exponent one higher.
        if (up) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++decimal.exponent;
        }
    }
    while (d.size() > 1 && d.back() == '0')
        d.pop_back();
    return decimal;
}

// The general format: fixed notation when -5 < exponent < precision, else d.dddE+XX.
std::string General(double value, int precision) {
    if (value == 0)
        return "0";
    Decimal decimal = Round(ExactDecimal(std::fabs(value)), precision);
    const std::string& d = decimal.digits;
    std::string text = value < 0 ? "-" : "";
    int exponent = decimal.exponent;
    // The limit moves with the precision: 10000000 prints as "1E+07" at 7 digits but in full at 9.
    if (exponent >= precision || exponent < -4) {
        text += d.substr(0, 1);
        if (d.size() > 1)
            text += "." + d.substr(1);
        text += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else if (exponent < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + d;
    } else {
        std::size_t point = static_cast<std::size_t>(exponent) + 1;
        if (d.size() <= point)
            text += d + std::string(point - d.size(), '0');
        else
            text += d.substr(0, point) + "." + d.substr(point);
    }
    return text;
}

// The quotes are part of the result, so the caller can write it out unchanged as a JSON string.
template <typename T>
std::string NonFinite(T value) {
    if (std::isnan(value))
        return "\"NaN\"";
    return value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
}

void AppendUnicodeEscape(std::string& out, unsigned unit) {
    out += fmt::format("\\u{:04x}", unit);
}

}  // namespace

std::string JsonText::Float(float value) {
    if (!std::isfinite(value))
        return NonFinite(value);
    // General gives "0" for both zeros, so the sign has to be kept here.
    if (value == 0 && std::signbit(value))
        return "-0";
    // 16777216 at 7 digits is "1.677722E+07", which reads back as 16777220, so the 9-digit text
    // "16777216" is used.
    std::string text = General(value, 7);
    if (std::strtof(text.c_str(), nullptr) != value)
        text = General(value, 9);
    return text;
}

std::string JsonText::Quote(std::string_view utf8) {
    std::string out = "\"";
    out.reserve(utf8.size() + 2);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // With a signed char, bytes from 0x80 up would be negative and pass the control character
        // test below.
        auto c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        case '\b': out += "\\b"; continue;
        case '\f': out += "\\f"; continue;
        default: break;
        }
        if (c < 0x20) {
            AppendUnicodeEscape(out, c);
        } else if (c == 0xed && i + 2 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xe0) == 0xa0) {
            // A surrogate encoded on its own (WTF-8): only an unpaired one reaches a string.
            unsigned unit = 0xd000u | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3fu) << 6) |
                            (static_cast<unsigned char>(utf8[i + 2]) & 0x3fu);
            AppendUnicodeEscape(out, unit);
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

std::size_t JsonText::Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes add nothing; a four-byte lead counts as two units because its
        // character needs a surrogate pair.
        if ((c & 0xc0) == 0x80)
            continue;
        units += c >= 0xf0 ? 2 : 1;
    }
    return units;
}

}  // namespace app
