#pragma once

#include "data/Engine.h"

// A reader that counts what it is told and wants no more rows once asked stopAfter times.
struct StoppingReader : RowReader
{
    explicit StoppingReader(int stopAfter) : stopAfter(stopAfter) {}
    int stopAfter;
    int asked = 0;
    int rows = 0;
    void columns(const QStringList &, const QVector<ResultTable::ColumnKind> &) override {}
    void row(const FieldValue *) override { ++rows; }
    void fetching(int) override { ++asked; }
    bool stopped() const override { return asked >= stopAfter; }
};
