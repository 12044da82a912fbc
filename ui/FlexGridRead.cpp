// Filling a FlexGrid from a statement's rows as the engine steps them: each value goes
// straight into its cell's text, without a recordset of values between.
#include "ui/FlexGrid.h"

#include "data/Connection.h"
#include "data/StoredDateTime.h"
#include "ui/FlexGridModel.h"
#include "ui/FlexGridText.h"

namespace {

using Kind = ResultTable::ColumnKind;
using Type = FieldValue::Type;

// A value of a date-time or bit column, as a recordset's value() gives it.
QVariant recordsetValue(const FieldValue &field, Kind kind)
{
    const QVariant raw = field.toVariant();
    if (!raw.isValid())
        return raw;
    // A date-time stored as text is parsed into a date-time, and a bit becomes true for any
    // non-zero number.
    if (kind == Kind::DateTime && raw.metaType().id() == QMetaType::QString)
        return QVariant(StoredDateTime::parse(raw.toString()));
    if (kind == Kind::Bit)
        return QVariant(raw.toLongLong() != 0);
    return raw;
}

// The number of the text fillFromRecordset shows for the value; a text equal to the one above
// it in its column is that one's.
quint32 cellText(FlexTexts &texts, const FieldValue &field, Kind kind, const quint32 *above)
{
    // A stack buffer for the number formatters, so integers and reals need no heap string of their
    // own.
    QChar number[NumberChars];
    if (kind == Kind::Plain) {
        switch (field.type) {
        case Type::Null:
            // A null value stays text number 0.
            return 0;
        case Type::Integer:
            return texts.add(flexIntegerView(field.integer, number));
        case Type::Real:
            return texts.add(flexNumberView(field.real, number));
        case Type::Text:
            // A text equal to the cell above reuses that cell's number instead of adding another
            // copy, so a long run of repeats adds the text once.
            return above && texts.view(*above) == field.text ? *above : texts.add(field.text);
        case Type::Other:
            return texts.add(flexCellText(*field.other));
        }
    }
    if (kind == Kind::DateTime && field.type == Type::Text) {
        // Stored date-times go straight into text, without a local date-time between.
        QDate date;
        QTime time;
        // fromRawData wraps the field's characters without copying them; a text that fails to
        // parse falls through to the general path below.
        if (StoredDateTime::parseParts(
                QString::fromRawData(field.text.data(), field.text.size()), date, time))
            return texts.add(dateTimeText(date, time));
    }
    return texts.add(flexCellText(recordsetValue(field, kind)));
}

class GridRows : public RowReader
{
public:
    GridRows(int fixedRows, int firstCol, const RowsRead &rowsRead,
             const FlexGrid::RowSeen &rowSeen)
        : m_fixedRows(fixedRows), m_firstCol(firstCol), m_rowsRead(rowsRead), m_rowSeen(rowSeen)
    {
    }

    void columns(const QStringList &names, const QVector<Kind> &kinds) override
    {
        m_kinds = kinds;
        m_cols = m_firstCol + int(names.size());
        // Fixed rows come first in the array; the field names fill row 0 from column m_firstCol
        // on, and every other fixed cell stays 0.
        m_cells.ids.resize(qsizetype(m_fixedRows) * m_cols);
        for (int f = 0; f < names.size() && m_fixedRows > 0; ++f)
            m_cells.ids[m_firstCol + f] = m_cells.texts.add(names.at(f));
    }

    void row(const FieldValue *fields) override
    {
        if (m_rowSeen)
            m_rowSeen(fields);
        // Each row appends m_cols numbers, leaving the first m_firstCol at 0: with m_firstCol 1
        // and 3 columns, field f lands at offset at + 1 + f.
        const qsizetype at = m_cells.ids.size();
        m_cells.ids.resize(at + m_cols);
        quint32 *cells = m_cells.ids.data() + at + m_firstCol;
        // Only from the second data row on is there a row above, so the names in row 0 are never
        // compared with values.
        const quint32 *above = m_rows > 0 ? cells - m_cols : nullptr;
        for (int f = 0; f < m_kinds.size(); ++f)
            cells[f] = cellText(m_cells.texts, fields[f], m_kinds.at(f), above ? above + f : nullptr);
        // Every RowsReadStep rows the callback is asked whether to go on, and stopped() reports
        // its answer.
        if (++m_rows % RowsReadStep == 0)
            fetching(m_rows);
    }

    void fetching(int rows) override
    {
        // An empty callback never stops the read.
        if (m_rowsRead && !m_rowsRead(rows))
            m_stopped = true;
    }

    bool stopped() const override { return m_stopped; }

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    FlexCells take() { return std::move(m_cells); }

private:
    int m_fixedRows;
    int m_firstCol;
    // These refer to the caller's callbacks, so they must outlive the reader, as they do in both
    // callers below.
    const RowsRead &m_rowsRead;
    const FlexGrid::RowSeen &m_rowSeen;
    QVector<Kind> m_kinds;
    int m_cols = 0;
    int m_rows = 0;
    bool m_stopped = false;
    FlexCells m_cells;
};

} // namespace

int FlexGrid::fillFromStatement(const QString &sql, Connection &connection,
                                const RowsRead &rowsRead, const RowSeen &rowSeen)
{
    // Data fields start at the first column after the fixed ones.
    GridRows rows(fixedRows(), fixedCols(), rowsRead, rowSeen);
    connection.read(sql, rows);
    const int cols = rows.cols();
    if (cols == 0) // a statement that gave no columns changes nothing
        return 0;
    // The grid gets the fixed rows plus the rows read, but only the data rows are counted in the
    // result.
    replaceCells(fixedRows() + rows.rows(), cols, rows.take());
    return rows.rows();
}

QVector<QString> FlexGrid::statementTexts(const QString &sql, Connection &connection, int &cols,
                                          int &rows)
{
    // Empty callbacks: nothing is reported and nothing can stop the read.
    const RowsRead unheard;
    const RowSeen unseen;
    // With no fixed rows or columns, only data rows are kept, without the column names.
    GridRows read(0, 0, unheard, unseen);
    connection.read(sql, read);
    cols = read.cols();
    rows = read.rows();
    const FlexCells cells = read.take();
    QVector<QString> texts(cells.ids.size());
    // Each number is turned back into its own string, keeping row-major order.
    for (qsizetype i = 0; i < texts.size(); ++i)
        texts[i] = cells.texts.text(cells.ids.at(i));
    return texts;
}
