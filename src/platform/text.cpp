// Small shared helpers: VB-style rounding, Windows-1252 text, ASCII case-blind comparison.
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <cmath>
#include <unordered_map>

namespace text {

// Rounds an exact half to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
// which is odd, so it gives -2.
int64_t roundHalfEven(double value)
{
    double r = std::nearbyint(value);
    // nearbyint follows the current rounding mode; enforce ties-to-even whatever it is.
    double diff = value - std::floor(value);
    if (diff == 0.5) {
        double lo = std::floor(value);
        r = std::fmod(lo, 2.0) == 0.0 ? lo : lo + 1.0;
    }
    return int64_t(r);
}

// The negated test also rejects NaN, since every comparison with NaN is false.
std::optional<int16_t> toInt16(double value)
{
    // -32768.5 rounds to -32768 and fits; 32767.5 rounds to 32768 and does not.
    if (!(value >= std::numeric_limits<int16_t>::min() - 0.5
            && value < std::numeric_limits<int16_t>::max() + 0.5))
        return std::nullopt;
    return int16_t(roundHalfEven(value));
}

// Rounds toward negative infinity, so -2.5 gives -3, not -2.
int64_t vbInt(double value) { return int64_t(std::floor(value)); }

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; the undefined ones keep their number.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Built once, on the first call, as the inverse of HighControls. The undefined bytes map to
// themselves, so 0x81 read by fromCp1252 writes back as 0x81.
const std::unordered_map<char16_t, uint8_t>& reverseTable()
{
    static const std::unordered_map<char16_t, uint8_t> table = [] {
        std::unordered_map<char16_t, uint8_t> t;
        for (size_t i = 0; i < HighControls.size(); ++i)
            t[HighControls[i]] = uint8_t(0x80 + i);
        return t;
    }();
    return table;
}

} // namespace

// Each byte becomes exactly one UTF-16 unit: 0x80..0x9F through HighControls, and every other byte
// as the code point of the same number.
QString fromCp1252(std::string_view bytes)
{
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (char ch : bytes) {
        auto b = uint8_t(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(HighControls[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

// Units below 0x80 and from 0xA0 to 0xFF are written as their own byte. The rest go through the
// reverse table, so U+20AC gives 0x80. Anything unmapped, including each half of a surrogate pair,
// becomes '?'.
std::string toCp1252(const QString& s)
{
    std::string out;
    out.reserve(size_t(s.size()));
    const auto& rev = reverseTable();
    for (QChar qc : s) {
        char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(char(c));
            continue;
        }
        auto it = rev.find(c);
        out.push_back(it != rev.end() ? char(it->second) : '?');
    }
    return out;
}

// Finds the first character toCp1252 would turn into '?', taking its low surrogate too when it
// starts a pair. Returns an empty string when there is none.
QString firstOutsideCp1252(const QString& s)
{
    const auto& rev = reverseTable();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || rev.count(c))
            continue;
        const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        return s.mid(i, pair ? 2 : 1);
    }
    return QString();
}

std::string toLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

// Bytes are compared as unsigned after lowering, so bytes from 0x80 up sort after ASCII. When one
// string is a prefix of the other, the shorter one sorts first: "ab" against "ABC" gives -1.
int compareIgnoreCase(std::string_view a, std::string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        auto ca = uint8_t(asciiLower(a[i]));
        auto cb = uint8_t(asciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// The size test comes first so that substr never asks for more than s holds.
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// The size test also keeps s.size() - suffix.size() from wrapping below zero.
bool endsWithIgnoreCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size()
        && equalsIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
}

double leadingNumber(std::string_view input, Blanks blanks)
{
    std::string s;
    size_t skip = 0;
    while (skip < input.size() && (input[skip] == ' ' || input[skip] == '\t'))
        ++skip;
    // Unless blanks is Blanks::Leading, blanks inside the text are dropped too, so "1 2.5" reads
    // as 12.5.
    for (char c : input.substr(skip)) {
        if (blanks == Blanks::Leading || (c != ' ' && c != '\t'))
            s.push_back(c);
    }
    auto isDigit = [&s](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    // The power of ten of the first significant digit, plus one: tells a number too large from
    // one too small when it is out of range.
    int64_t magnitude = 0;
    bool significant = false;
    for (; isDigit(i); ++i) {
        ++digits;
        significant = significant || s[i] != '0';
        if (significant)
            ++magnitude;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; isDigit(i); ++i) {
            ++digits;
            significant = significant || s[i] != '0';
            if (!significant)
                --magnitude;
        }
    }
    // Text with no digit before or after the point, such as "-." or "abc", gives 0.
    if (digits == 0)
        return 0;
    size_t end = i;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            negativeExponent = s[j++] == '-';
        const size_t exponentStart = j;
        for (; isDigit(j); ++j)
            exponent = std::min<int64_t>(exponent * 10 + (s[j] - '0'), int64_t(1) << 40);
        if (negativeExponent)
            exponent = -exponent;
        // An 'e' with no digits after it stays outside the parsed text, so "5e" reads as 5.
        if (j > exponentStart)
            end = j;
    }
    double number = 0;
    const std::from_chars_result parsed = std::from_chars(s.data() + start, s.data() + end, number);
    // An out-of-range result is split by its size. For "12e400" the magnitude is 2 and 2 + 400 >
    // 0, so the result is infinity. For "0.001e-400" the magnitude is -2 and -2 - 400 < 0, so the
    // result is 0.
    if (parsed.ec == std::errc::result_out_of_range)
        number = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (parsed.ec != std::errc())
        return 0;
    return negative ? -number : number;
}

} // namespace text
