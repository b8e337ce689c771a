// Small shared helpers: VB-style rounding, Windows-1252 text, ASCII case-blind comparison.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Nearest integer with halves going to the even neighbour (how the game's tools round).
int64_t roundHalfEven(double value);
// "Int": the largest integer not above the value.
int64_t vbInt(double value);

// Windows-1252 bytes to text and back. The five bytes that code page leaves undefined map to
// the control characters of the same number, so every byte survives a round trip.
QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);

char asciiLower(char c);
char asciiUpper(char c);
std::string toLowerAscii(std::string_view s);
std::string toUpperAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool endsWithIgnoreCase(std::string_view s, std::string_view suffix);
// Negative, zero or positive like strcmp, ignoring ASCII case.
int compareIgnoreCase(std::string_view a, std::string_view b);

} // namespace text
