// Filling a FlexGrid from a statement's rows as the engine steps them: each value goes
// straight into its cell's text, without a recordset of values between.
#include "ui/FlexGrid.h"

#include "data/Connection.h"
#include "data/StoredDateTime.h"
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
    if (kind == Kind::DateTime && raw.metaType().id() == QMetaType::QString)
        return QVariant(StoredDateTime::parse(raw.toString()));
    if (kind == Kind::Bit)
        return QVariant(raw.toLongLong() != 0);
    return raw;
}

// The text fillFromRecordset shows for the value; a text equal to the one above it in its
// column shares that one's characters.
QString cellText(const FieldValue &field, Kind kind, const QString *above)
{
    if (kind == Kind::Plain) {
        switch (field.type) {
        case Type::Null:
            return {};
        case Type::Integer:
            return QString::number(field.integer);
        case Type::Real:
            return flexNumberText(field.real);
        case Type::Text:
            return above && *above == field.text ? *above : field.text.toString();
        case Type::Other:
            return flexCellText(*field.other);
        }
    }
    if (kind == Kind::DateTime && field.type == Type::Text) {
        // Stored date-times go straight into text, without a local date-time between.
        QDate date;
        QTime time;
        if (StoredDateTime::parseParts(
                QString::fromRawData(field.text.data(), field.text.size()), date, time))
            return dateTimeText(date, time);
    }
    return flexCellText(recordsetValue(field, kind));
}

class GridRows : public RowReader
{
public:
    GridRows(int fixedRows, int firstCol, const RowsRead &rowsRead)
        : m_fixedRows(fixedRows), m_firstCol(firstCol), m_rowsRead(rowsRead)
    {
    }

    void columns(const QStringList &names, const QVector<Kind> &kinds) override
    {
        m_kinds = kinds;
        m_cols = m_firstCol + int(names.size());
        m_texts.resize(qsizetype(m_fixedRows) * m_cols);
        for (int f = 0; f < names.size() && m_fixedRows > 0; ++f)
            m_texts[m_firstCol + f] = names.at(f);
    }

    void row(const FieldValue *fields) override
    {
        const qsizetype at = m_texts.size();
        m_texts.resize(at + m_cols);
        QString *cells = m_texts.data() + at + m_firstCol;
        const QString *above = m_rows > 0 ? cells - m_cols : nullptr;
        for (int f = 0; f < m_kinds.size(); ++f)
            cells[f] = cellText(fields[f], m_kinds.at(f), above ? above + f : nullptr);
        if (++m_rows % RowsReadStep == 0)
            fetching(m_rows);
    }

    void fetching(int rows) override
    {
        if (m_rowsRead)
            m_rowsRead(rows);
    }

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    QVector<QString> take() { return std::move(m_texts); }

private:
    int m_fixedRows;
    int m_firstCol;
    const RowsRead &m_rowsRead;
    QVector<Kind> m_kinds;
    int m_cols = 0;
    int m_rows = 0;
    QVector<QString> m_texts;
};

} // namespace

int FlexGrid::fillFromStatement(const QString &sql, Connection &connection,
                                const RowsRead &rowsRead)
{
    GridRows rows(fixedRows(), fixedCols(), rowsRead);
    connection.read(sql, rows);
    const int cols = rows.cols();
    if (cols == 0) // a statement that gave no columns changes nothing
        return 0;
    replaceCells(fixedRows() + rows.rows(), cols, rows.take());
    return rows.rows();
}

QVector<QString> FlexGrid::statementTexts(const QString &sql, Connection &connection, int &cols,
                                          int &rows)
{
    const RowsRead unheard;
    GridRows read(0, 0, unheard);
    connection.read(sql, read);
    cols = read.cols();
    rows = read.rows();
    return read.take();
}
