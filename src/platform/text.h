// Small shared helpers: VB-style rounding, Windows-1252 text, ASCII case-blind comparison.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Nearest integer with halves going to the even neighbour (how the game's tools round).
int64_t roundHalfEven(double value);
// The same for a value known to fit 32 bits (a place or size on the screen or on the map).
inline int32_t roundToInt32(double value) { return int32_t(roundHalfEven(value)); }
// The value rounded half to even into 16 bits; nothing when that does not fit, or for NaN.
std::optional<int16_t> toInt16(double value);
// "Int": the largest integer not above the value.
int64_t vbInt(double value);

// Windows-1252 bytes to text and back. The five bytes that code page leaves undefined map to
// the control characters of the same number, so every byte survives a round trip.
QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);
// The first character of text that Windows-1252 has no byte for, whole (both halves of one
// outside the basic plane); empty when it has a byte for every one.
QString firstOutsideCp1252(const QString& text);

// Inline: every case-blind comparison and key of the archive index and the libraries goes
// through these, a character at a time.
inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
std::string toLowerAscii(std::string_view s);
// Inline, sizes first: the libraries compare every name they file with the names they hold.
inline bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool endsWithIgnoreCase(std::string_view s, std::string_view suffix);
// Negative, zero or positive like strcmp, ignoring ASCII case.
int compareIgnoreCase(std::string_view a, std::string_view b);

// Where blanks may stand in a number read from text.
enum class Blanks { Leading, Anywhere };
// The number a text begins with, as the platform reads numbers from text: blanks (and tabs)
// skipped, an optional sign, digits with at most one decimal point and an optional exponent;
// reading stops at the first character that cannot continue the number. 0 when the text does
// not begin with a number; an exponent too large gives an infinity of the number's sign.
double leadingNumber(std::string_view text, Blanks blanks = Blanks::Leading);

} // namespace text
