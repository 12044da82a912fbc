/*
 * Builds a bill's amounts from rows read in document order, one document at a time. addLine keeps
 * a running sum for the current document number and closes it into the rounded list when the
 * number changes, while addDocument takes a sum the database already made. documents() and bill()
 * both close the open document first, so the last one read is counted. Each document is rounded
 * before the bill adds them up: with 0 decimals, two documents of 1.4 give 1 + 1 = 2, not a
 * rounded 2.8 = 3.
 */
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

void DocumentSums::addLine(const FieldValue &document, const FieldValue &amount,
                           const FieldValue &quantity)
{
    const bool text = document.type == FieldValue::Type::Text;
    // The first line always opens a document. Rows must come grouped by document: a number that
    // comes back after another number opens a second entry.
    if (!m_open || (text ? document.text != m_document
                         : document.toVariant().toString() != m_document)) {
        closeDocument();
        m_document = text ? document.text.toString() : document.toVariant().toString();
        m_open = true;
    }
    const std::optional<double> unit = number(amount);
    const std::optional<double> qty = number(quantity);
    // A line adds to the sum only when both the amount and the quantity are present.
    if (unit && qty)
        m_sum += *unit * *qty;
}

void DocumentSums::addDocument(const FieldValue &sum)
{
    closeDocument();
    // Any document built from lines is closed first, so the list keeps read order; a null sum
    // counts as 0.
    m_documents.append(QuantityText::roundAmount(number(sum).value_or(0), m_decimals));
}

void DocumentSums::closeDocument()
{
    // Only an open document is appended, so closing twice never adds an empty document.
    if (m_open)
        m_documents.append(QuantityText::roundAmount(m_sum, m_decimals));
    m_sum = 0;
    m_open = false;
}

const QVector<double> &DocumentSums::documents()
{
    closeDocument();
    return m_documents;
}

double DocumentSums::bill()
{
    double bill = 0;
    for (const double document : documents())
        bill += document;
    // The sum of already rounded documents is rounded again to the same decimals.
    return QuantityText::roundAmount(bill, m_decimals);
}
