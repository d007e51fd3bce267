#include "forms/number_text.h"

#include <QLocale>

QString NumberText(double value)
{
    // Also catches -0, which must not show a sign.
    if (value == 0)
        return QStringLiteral("0");
    // 'g' keeps the shortest form to 15 significant digits and drops trailing zeros.
    QString text = QString::number(value, 'g', 15).toUpper();
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}
