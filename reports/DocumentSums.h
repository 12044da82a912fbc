#pragma once

#include "data/Engine.h"

#include <QString>
#include <QVector>

// What a bill comes to, as its rows are read in document order: each document the sum of its
// lines' amounts rounded once, as its window and its paper round it, and the bill the sum of
// its documents.
class DocumentSums
{
public:
    explicit DocumentSums(int decimals) : m_decimals(decimals) {}

    // A line: its document's number, its unit amount and its quantity (a line without either
    // adds nothing, as a sum in the database leaves it out).
    void addLine(const FieldValue &document, const FieldValue &amount, const FieldValue &quantity);
    // A document whose lines the database summed.
    void addDocument(const FieldValue &sum);
    // The documents' amounts, rounded, in the order read.
    const QVector<double> &documents();
    // The bill, rounded.
    double bill();

private:
    void closeDocument();

    int m_decimals;
    QString m_document;
    bool m_open = false;
    double m_sum = 0;
    QVector<double> m_documents;
};
