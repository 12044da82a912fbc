#pragma once

#include "data/Engine.h"

#include <QString>

// What the lines of a bill come to, as they are read in document order: each document the sum
// of its lines' amounts rounded once, as its window and its paper round it, and the bill the
// sum of its documents.
class DocumentSums
{
public:
    explicit DocumentSums(int decimals) : m_decimals(decimals) {}

    // A line: its document's number, its unit amount and its quantity (a line without either
    // adds nothing, as a sum in the database leaves it out).
    void add(const FieldValue &document, const FieldValue &amount, const FieldValue &quantity);
    // The bill, rounded.
    double bill();

private:
    void closeDocument();

    int m_decimals;
    QString m_document;
    bool m_open = false;
    double m_sum = 0;
    double m_bill = 0;
};
