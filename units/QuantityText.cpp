#include "units/QuantityText.h"

#include <cmath>
#include <limits>

namespace QuantityText {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000); }

// Length of the number at the start of text (sign, digits, one point), 0 when none.
qsizetype numberPrefix(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false, point = false;
    qsizetype end = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            digits = true;
            end = i + 1;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            if (digits)
                end = i + 1;
        } else {
            break;
        }
    }
    return digits ? end : 0;
}

} // namespace

QString effectiveSeparator(const QString &separator)
{
    return separator.isEmpty() ? QStringLiteral("/") : separator.left(1);
}

std::optional<double> parseNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || numberPrefix(text) != text.size())
        return std::nullopt;
    bool ok = false;
    const double value = text.toString().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

double parseLeadingNumber(QStringView text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            compact += c;
    const qsizetype n = numberPrefix(compact);
    return n == 0 ? 0.0 : compact.left(n).toDouble();
}

QString groupedWhole(double value)
{
    const double rounded = std::round(value);
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return rounded < 0 ? QLatin1Char('-') + digits : digits;
}

QString plainNumber(double value, int maxDecimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    const int decimals = qBound(0, qMin(maxDecimals, 15 - integerDigits), 15);
    // Halves away from zero, as the server rounds its decimals (33.69135 is 33.6914).
    QString text = QString::number(decimals < 15 - integerDigits ? roundAmount(value, decimals) : value,
                                   'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    // A half that binary fractions only nearly hit still counts as a half.
    if (std::fabs(fraction - 0.5) < 1e-9)
        return (std::fmod(floor, 2.0) == 0 ? floor : floor + 1) / scale;
    return std::round(scaled) / scale;
}

double roundAmount(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // A half that binary fractions only nearly hit (2.4999999999) still counts as a half.
    return std::round(scaled + std::copysign(1e-9, scaled)) / scale;
}

QString cattyTaelText(double catty, const QString &separator, int roundLength)
{
    const QString sep = effectiveSeparator(separator);
    const bool negative = catty < 0;
    // A sum of thirds leaves a residue such as 9.9999999999: it is the weight rounded to the
    // millionth of a catty that is split, as the server's decimal weights are.
    const double size = std::round(std::fabs(catty) * 1e6) / 1e6;
    double whole = std::trunc(size);
    if (!std::isfinite(size) || whole > double(std::numeric_limits<qint32>::max()))
        return {};
    const double rawTaels = (size - whole) * TaelsPerCatty;
    double taels = rawTaels == 0 ? 0 : roundHalfEven(rawTaels, qMax(0, roundLength));
    if (taels >= TaelsPerCatty) { // taels rounded up to a whole catty make one more catty
        whole += 1;
        taels = 0;
    }
    const QString wholeText = QString::number(qint64(whole));
    if (taels <= 0) // no taels, or rounding left none: the catties alone
        return negative && whole != 0 ? QLatin1Char('-') + wholeText : wholeText;
    const QString taelText = plainNumber(taels);
    if (!negative)
        return wholeText + sep + taelText;
    return whole != 0 ? QLatin1Char('-') + wholeText + sep + taelText
                      : wholeText + sep + QLatin1Char('-') + taelText;
}

std::optional<double> readCattyTael(QStringView text, const QString &separator)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString sep = effectiveSeparator(separator);
    const qsizetype p = text.indexOf(sep, 0, Qt::CaseInsensitive);
    if (p >= 0 && text.indexOf(sep, p + 1, Qt::CaseInsensitive) >= 0)
        return std::nullopt;
    const QStringView cattyPart = p < 0 ? text : text.left(p);
    const QStringView taelPart = p < 0 ? QStringView() : text.mid(p + 1);
    // Either part may be left out, but a part that is there must be a number: "11--" is no
    // weight, not 0.
    const std::optional<double> cattyNumber = parseNumber(cattyPart);
    const std::optional<double> taelNumber = parseNumber(taelPart);
    if ((!cattyPart.trimmed().isEmpty() && !cattyNumber) ||
        (!taelPart.trimmed().isEmpty() && !taelNumber) || (!cattyNumber && !taelNumber))
        return std::nullopt;
    const double catties = cattyNumber.value_or(0);
    double taels = taelNumber.value_or(0);
    if (catties < 0)
        taels = -taels;
    return catties + taels / TaelsPerCatty;
}

double singlePrecision(double value)
{
    return QString::number(double(float(value)), 'g', 7).toDouble();
}

} // namespace QuantityText
