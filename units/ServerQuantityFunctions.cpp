/*
 * Registers three named functions with ServerFunctions, each taking two arguments and a context:
 * two format a quantity for its unit, and one formats a value by picture. In all three, a null or
 * invalid first argument gives an invalid QVariant.
 */
#include "units/ServerQuantityFunctions.h"

#include "data/ServerFunctions.h"
#include "data/StoredDateTime.h"
#include "units/QuantityText.h"

#include <QDateTime>

#include <cmath>

namespace modSystem_TORVO {
namespace {

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

QVariant finalQty(double qty, qint64 unit, const ServerFunctions::Context &context)
{
    // Unit 5 gets catty/tael text with the context's separator and rounding; other units get a
    // plain number with at most 4 decimals.
    if (unit == 5)
        return QuantityText::cattyTaelText(qty, context.cattySeparator, context.roundLengthQty);
    return QuantityText::plainNumber(qty, 4);
}

QVariant getFinalQty(const QVariantList &args, const ServerFunctions::Context &context)
{
    if (isNull(args.value(0)))
        return {};
    return finalQty(args.value(0).toDouble(), args.value(1).toLongLong(), context);
}

QVariant getFinalQtyRoundUp(const QVariantList &args, const ServerFunctions::Context &context)
{
    if (isNull(args.value(0)))
        return {};
    // The small subtraction keeps a value that arithmetic leaves just above a whole number, such
    // as 3.0000000001, at 3, while 2.3 still rises to 3.
    return finalQty(std::ceil(args.value(0).toDouble() - 1e-9), args.value(1).toLongLong(), context);
}

QVariant format(const QVariantList &args, const ServerFunctions::Context &)
{
    const QVariant value = args.value(0);
    if (isNull(value))
        return {};
    const QString picture = args.value(1).toString();
    if (picture == QLatin1String("###,##0")) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? QVariant(QuantityText::groupedWhole(number)) : value;
    }
    if (picture.compare(QLatin1String("yyyy/mm/dd"), Qt::CaseInsensitive) == 0) {
        const QDate date = StoredDateTime::parse(value.toString().left(10)).date();
        return date.isValid() ? QVariant(date.toString(QStringLiteral("yyyy/MM/dd"))) : value;
    }
    // Pictures other than the two above return the value as plain text.
    return value.toString();
}

} // namespace

void RegisterServerFunctions()
{
    ServerFunctions::add(QStringLiteral("GetFinalQty"), 2, getFinalQty);
    ServerFunctions::add(QStringLiteral("GetFinalQtyRoundUp"), 2, getFinalQtyRoundUp);
    ServerFunctions::add(QStringLiteral("FORMAT"), 2, format);
}

} // namespace modSystem_TORVO
