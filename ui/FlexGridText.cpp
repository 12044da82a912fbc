#include "ui/FlexGridText.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

namespace {

void putDigits(char *at, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

// Digits of an integer, then a point before the last decimals ones, trailing zeros dropped;
// the length written.
int decimalChars(bool negative, quint64 digits, int decimals, char *text)
{
    while (decimals > 0 && digits % 10 == 0) {
        digits /= 10;
        --decimals;
    }
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = char('0' + digits % 10);
        digits /= 10;
    } while (digits > 0 || count <= decimals); // a leading 0 before the point
    int length = 0;
    if (negative)
        text[length++] = '-';
    for (int i = count - 1; i >= 0; --i) {
        text[length++] = reversed[i];
        if (i == decimals && decimals > 0)
            text[length++] = '.';
    }
    return length;
}

int generalChars(double value, char *text)
{
    const QByteArray general = QByteArray::number(value, 'g', 15);
    std::memcpy(text, general.constData(), size_t(general.size()));
    return int(general.size());
}

// 1e-18 to 1e15 as the compiler rounds the literals; std::pow costs more than the rest of a cell.
double powerOfTen(int exponent)
{
    static constexpr double Powers[] = {1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12,
                                        1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,
                                        1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,
                                        1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,
                                        1e10,  1e11,  1e12,  1e13,  1e14,  1e15};
    return Powers[exponent + 18];
}

// Values of up to six decimals written directly, the rest by the general conversion, which is
// the dearest part of a fill.
int numberChars(double value, char *text)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return generalChars(value, text);
    if (magnitude == std::trunc(magnitude)) // whole amounts and quantities, the common case
        return decimalChars(value < 0, quint64(magnitude), 0, text);
    int exponent = -4;
    while (powerOfTen(exponent + 1) <= magnitude)
        ++exponent;
    // A quarter unit of the 15th significant digit: nearer than that, %.15g gives this decimal.
    double tolerance = 0.25 * powerOfTen(exponent - 14);
    double scale = 1;
    for (int decimals = 0; decimals <= 6; ++decimals, scale *= 10, tolerance *= 10) {
        const double scaled = magnitude * scale;
        const double rounded = std::nearbyint(scaled);
        if (rounded >= 1e15)
            break;
        if (std::fabs(scaled - rounded) < tolerance)
            return decimalChars(value < 0, quint64(rounded), decimals, text);
    }
    return generalChars(value, text);
}

QString numberText(double value)
{
    char text[NumberChars];
    return QString::fromLatin1(text, numberChars(value, text));
}

} // namespace

QString flexNumberText(double value) { return numberText(value); }

namespace {

QStringView widened(const char *text, int length, QChar *buffer)
{
    for (int i = 0; i < length; ++i)
        buffer[i] = QLatin1Char(text[i]);
    return QStringView(buffer, length);
}

} // namespace

QStringView flexNumberView(double value, QChar (&buffer)[NumberChars])
{
    char text[NumberChars];
    return widened(text, numberChars(value, text), buffer);
}

QStringView flexIntegerView(qint64 value, QChar (&buffer)[NumberChars])
{
    char text[NumberChars];
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return widened(text, decimalChars(value < 0, magnitude, 0, text), buffer);
}

// QDateTime::toString costs several times more than writing the digits.
QString dateTimeText(const QDate &date, const QTime &time)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("yyyy/MM/dd"));
    char text[19];
    putDigits(text, year, 4);
    text[4] = text[7] = '/';
    putDigits(text + 5, month, 2);
    putDigits(text + 8, day, 2);
    if (!time.isValid() || time == QTime(0, 0))
        return QString::fromLatin1(text, 10);
    text[10] = ' ';
    text[13] = text[16] = ':';
    putDigits(text + 11, time.hour(), 2);
    putDigits(text + 14, time.minute(), 2);
    putDigits(text + 17, time.second(), 2);
    return QString::fromLatin1(text, 19);
}

QString flexCellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.isValid() ? dateTimeText(moment.date(), moment.time()) : QString();
    }
    case QMetaType::QDate:
        return dateTimeText(value.toDate(), QTime());
    default:
        return value.toString();
    }
}
