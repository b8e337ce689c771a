// Reads the number a text begins with.
#include "platform/leading_number.h"

#include <QLocale>

namespace text {

namespace {

bool isDigit(QChar c) { return c >= '0' && c <= '9'; }

// Length of the run of digits starting at i.
qsizetype digitsAt(const QString& s, qsizetype i)
{
    qsizetype n = 0;
    while (i + n < s.size() && isDigit(s[i + n]))
        ++n;
    return n;
}

} // namespace

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    qsizetype mantissa = digitsAt(text, i);
    i += mantissa;
    if (i < text.size() && text[i] == '.') {
        qsizetype fraction = digitsAt(text, i + 1);
        mantissa += fraction;
        i += 1 + fraction;
    }
    if (mantissa == 0)
        return 0;
    qsizetype end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        qsizetype exponent = digitsAt(text, j);
        if (exponent > 0)
            end = j + exponent;
    }
    // The C locale, so a stored "1.5" reads the same under every user locale.
    return QLocale::c().toDouble(QStringView(text).mid(start, end - start));
}

} // namespace text
