#pragma once

#include "data/DialectTranslator.h"

#include <QHash>
#include <QSet>
#include <QString>

// Translates the SQL Server dialect the program composes into PostgreSQL's.
class PostgresDialect
{
public:
    // Lower-case names of the text columns of the database (a '+' beside one joins text) and
    // of its number columns.
    void setColumns(QSet<QString> textColumns, QSet<QString> numberColumns);
    // Each table's primary key columns by the table's lower-case name, joined by commas.
    void setPrimaryKeys(QHash<QString, QString> primaryKeys);
    // Lower-case names of the columns that are NOT NULL in every table that has them.
    void setNeverNullColumns(QSet<QString> neverNullColumns);
    // Whether the database has order_key(), the cheap sort key of a text.
    void setTextOrderKey(bool available);
    QString translate(const QString &sql);

    // The statement with its "?" markers numbered as the server takes them ($1, $2, …).
    static QString numberedMarkers(const QString &sql);

private:
    QSet<QString> m_textColumns;
    QSet<QString> m_numberColumns;
    QHash<QString, QString> m_primaryKeys;
    QSet<QString> m_neverNullColumns;
    bool m_textOrderKey = false;
    TranslationCache m_cache;
};
