#pragma once

#include <QString>

// The text of a number as the run time writes it under the user's locale: the shortest form
// to 15 significant digits, no trailing zeros, no separator for a whole value, a zero before
// the separator below 1, a leading minus sign, the locale's decimal separator.
QString NumberText(double value);
