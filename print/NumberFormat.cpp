/*
 * Splits the format into a prefix, a run of #0,. characters and a suffix, with quoted text never
 * joining the run. It then writes the number in US English, rounded to as many decimals as follow
 * the point and grouped only when the run holds a comma. Trailing zeros are dropped down to the
 * count of 0s after the point.
 */
#include "print/NumberFormat.h"

#include "units/QuantityText.h"

#include <QLocale>

namespace modPrint {

QString FormatNumber(double value, const QString &format)
{
    QString prefix;
    QString suffix;
    QString digits;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        const bool numberPart = !quoted && QStringLiteral("#0,.").contains(c);
        if (numberPart)
            digits += c;
        else if (digits.isEmpty())
            prefix += c;
        else
            suffix += c;
    }
    const int point = int(digits.indexOf(QLatin1Char('.')));
    const QString decimals = point < 0 ? QString() : digits.mid(point + 1);
    const int minDecimals = int(decimals.count(QLatin1Char('0')));
    const int maxDecimals = int(decimals.size());

    QLocale locale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(digits.contains(QLatin1Char(',')) ? QLocale::DefaultNumberOptions
                                                              : QLocale::OmitGroupSeparator);
    QString text = locale.toString(QuantityText::roundAmount(value, maxDecimals), 'f', maxDecimals);
    // For "#,##0.##" and 1234.5, "1,234.50" loses one zero to give "1,234.5". For 1234, both zeros
    // and then the point go, giving "1,234".
    if (maxDecimals > minDecimals) {
        int keep = int(text.size());
        const int pointAt = int(text.indexOf(QLatin1Char('.')));
        while (keep > pointAt + 1 + minDecimals && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        if (keep == pointAt + 1)
            --keep;
        text.truncate(keep);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return prefix + text + suffix;
}

} // namespace modPrint
