// Reads the number a text begins with, the way typed and stored numbers are read everywhere.
#pragma once

#include <QString>

namespace text {

// Blanks skipped, an optional sign, digits with at most one decimal point and an optional
// exponent; a text that does not begin with a number reads 0.
double leadingNumber(const QString& text);

} // namespace text
