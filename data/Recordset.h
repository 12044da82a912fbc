#pragma once

#include "data/Engine.h"

#include <QHash>
#include <QString>
#include <QVariant>

class Connection;

// The rows of one statement, read at open. Updatable for "SELECT * FROM [T] WHERE (…)":
// add new, assign fields, update.
class Recordset
{
public:
    enum class Mode { ReadOnly, Updatable };

    void open(const QString &sql, Connection &connection, Mode mode = Mode::ReadOnly);
    // A read-only command whose "?" markers take the parameters in order.
    void open(const QString &sql, const QVariantList &parameters, Connection &connection);
    void close();
    bool isOpen() const { return m_connection != nullptr; }

    bool eof() const { return m_row >= m_table.rowCount() || m_table.rowCount() == 0; }
    void moveNext();
    void moveFirst();
    int recordCount() const { return m_table.rowCount(); }
    int row() const { return m_row; }

    int fieldCount() const { return m_table.columnCount(); }
    QString fieldName(int index) const;
    bool hasField(const QString &name) const;
    int fieldIndex(const QString &name) const; // throws for a missing field
    QVariant value(int index) const;           // Null is an invalid QVariant
    QVariant value(const QString &name) const;
    // Whether a field holds date-times, and the value as the engine gave it (stored text).
    bool isDateTime(int index) const;
    QVariant storedValue(int index) const;
    // Any row's field, as value() gives it and as the engine gave it (without a copy): the
    // rows as read, without a change being made.
    QVariant valueAt(int row, int index) const { return cell(row, index); }
    const QVariant &storedAt(int row, int index) const
    {
        return m_table.cells.at(qsizetype(row) * m_table.columnCount() + index);
    }
    // Whether a field's values are shown as the engine gives them.
    bool isPlain(int index) const;

    void addNew();
    void setValue(const QString &name, const QVariant &value);
    // Writes the added or changed row; a new row's identity column reads back afterwards.
    void update();
    bool editing() const { return m_adding || !m_changed.isEmpty(); }

private:
    void take(ResultTable table, Connection &connection, Mode mode);
    QVariant cell(int row, int column) const;
    void insertRow();
    void updateRow();

    Connection *m_connection = nullptr;
    ResultTable m_table;
    QHash<QString, int> m_index;
    int m_row = 0;
    Mode m_mode = Mode::ReadOnly;
    QString m_tableName;
    bool m_adding = false;
    QHash<int, QVariant> m_changed;
};
