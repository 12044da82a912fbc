#pragma once

#include "data/DialectTranslator.h"

#include <QSet>
#include <QString>

// Translates the SQL Server dialect the program composes into SQLite's.
class SqliteDialect
{
public:
    // Lower-case names of the text columns of the database; a '+' beside one joins text.
    void setTextColumns(QSet<QString> names);
    QString translate(const QString &sql);

private:
    QSet<QString> m_textColumns;
    TranslationCache m_cache;
};
