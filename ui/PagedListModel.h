#pragma once

#include "data/PagedStatement.h"

#include <QAbstractListModel>
#include <QVector>

#include <functional>
#include <map>

// The rows of a paged statement as a list: one shown column, one bound (UserRole). It counts
// the rows and reads them a page at a time as they are shown, around a key that is selected,
// and again one row after a document is saved.
class PagedListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    PagedListModel(const QString &procedure, QObject *parent = nullptr);

    // Lists the statement's rows afresh; textField is shown, keyField bound. Throws DbError.
    void reset(const QString &statement, const QString &textField, const QString &keyField);
    void clear();
    // A cheaper statement counting the same rows, all (null key) or those before (or after) a
    // key, for an owner that knows one; the statement's own rows are counted otherwise.
    using Counter = std::function<QString(const QString &key, bool after)>;
    void setCounter(Counter counter)
    {
        m_counter = std::move(counter);
    }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row of a key, read when it is not yet; -1 when the statement has no such row.
    int rowOfKey(const QString &key);
    // The first row whose key starts with the text, asked of the database; -1 when none.
    int rowStartingWith(const QString &prefix);
    // Reads the row of a key again after a save or a nullification: its text changes, or it
    // comes into or goes out of the list. Throws DbError.
    void refreshKey(const QString &key);
    static constexpr int PageRows = 200;

private:
    struct Entry
    {
        QString text;
        QString key;
    };
    using Block = QVector<Entry>;

    QVector<Entry> read(const QString &sql) const;
    int countBefore(const QString &key) const;
    int countAfter(const QString &key) const;
    int loadedRowOf(const QString &key) const;
    const Entry *entry(int row) const;
    void fetchAround(int row) const;
    void store(int start, Block rows) const;
    void shift(int from, int by);

    QString m_procedure;
    PagedStatement m_statement{QString()};
    QString m_textField;
    QString m_keyField;
    Counter m_counter;
    int m_count = 0;
    mutable std::map<int, Block> m_blocks; // first row → the rows read from it on
    mutable bool m_failed = false;
};
