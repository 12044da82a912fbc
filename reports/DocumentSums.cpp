#include "reports/DocumentSums.h"

#include "units/QuantityText.h"

#include <optional>

namespace {

// A value as the database multiplies it: text that is no number counts as 0.
std::optional<double> number(const FieldValue &field)
{
    switch (field.type) {
    case FieldValue::Type::Null:
        return std::nullopt;
    case FieldValue::Type::Integer:
        return double(field.integer);
    case FieldValue::Type::Real:
        return field.real;
    case FieldValue::Type::Text:
        return field.text.toString().toDouble();
    case FieldValue::Type::Other:
        return field.toVariant().toDouble();
    }
    return std::nullopt;
}

} // namespace

void DocumentSums::add(const FieldValue &document, const FieldValue &amount,
                       const FieldValue &quantity)
{
    const bool text = document.type == FieldValue::Type::Text;
    if (!m_open || (text ? document.text != m_document
                         : document.toVariant().toString() != m_document)) {
        closeDocument();
        m_document = text ? document.text.toString() : document.toVariant().toString();
        m_open = true;
    }
    const std::optional<double> unit = number(amount);
    const std::optional<double> qty = number(quantity);
    if (unit && qty)
        m_sum += *unit * *qty;
}

void DocumentSums::closeDocument()
{
    if (m_open)
        m_bill += QuantityText::roundAmount(m_sum, m_decimals);
    m_sum = 0;
    m_open = false;
}

double DocumentSums::bill()
{
    closeDocument();
    return QuantityText::roundAmount(m_bill, m_decimals);
}
