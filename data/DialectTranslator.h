#pragma once

#include "data/SqlTree.h"

#include <QHash>
#include <QSet>
#include <QString>

// The rewrites every engine's dialect makes of the SQL Server statements the program composes:
// '+' between texts joins them, a compared text loses its trailing blanks, N'…' and dbo. go,
// GETDATE() and TOP take the engine's spelling. An engine's dialect adds its own calls.
class DialectTranslator
{
public:
    explicit DialectTranslator(const QSet<QString> &textColumns) : m_textColumns(textColumns) {}
    virtual ~DialectTranslator() = default;

    SqlTree::Nodes transform(SqlTree::Nodes level);

protected:
    // Rewrites made on a level before its tokens are; the level's groups are done already.
    virtual void rewriteLevel(SqlTree::Nodes &) const {}
    // A function call the engine spells differently; true when one was written to out.
    virtual bool rewriteCall(const SqlTree::Nodes &level, size_t i, SqlTree::Nodes &out) const = 0;
    virtual QString now() const = 0;
    // A bracketed or quoted name as the engine takes it.
    virtual SqlTree::Node name(const SqlTree::Node &n) const { return n; }

    static SqlTree::Nodes trimmed(const SqlTree::Nodes &nodes, size_t from, size_t to);
    bool isTextExpression(const SqlTree::Nodes &nodes) const;
    bool isTextColumn(const QString &lowerName) const { return m_textColumns.contains(lowerName); }

private:
    bool isTextOperand(const SqlTree::Nodes &nodes, size_t from, size_t to) const;
    void joinTextChains(SqlTree::Nodes &level) const;
    static QString comparedLiteral(const SqlTree::Nodes &before, const QString &literal);
    SqlTree::Nodes rewrite(SqlTree::Nodes level) const;

    const QSet<QString> &m_textColumns;
};

// A dialect's translations kept by statement text: a window runs the same few again and again.
class TranslationCache
{
public:
    const QString *find(const QString &sql) const;
    const QString &keep(const QString &sql, const QString &translated);
    void clear() { m_cache.clear(); }

private:
    QHash<QString, QString> m_cache;
};

// A date literal in the canonical stored form, or an empty text when the value is no date.
QString canonicalDateLiteral(const QString &text);
