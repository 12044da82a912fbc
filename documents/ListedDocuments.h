#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Counts the documents a list shows: those with lines. Every document the program stores has
// lines, so the heads alone are counted, which takes a few milliseconds where probing each
// head's lines takes a tenth of a second on years of history. Idle moments look for heads
// without lines, a slice at a time; once one is found the lines are probed from then on.
class ListedDocuments : public QObject
{
    Q_OBJECT

public:
    ListedDocuments(const QString &headTable, const QString &detailTable, QObject *parent);

    // The statement counting the listed documents, all (null key) or those before a key.
    QString countStatement(const QString &before) const;
    // Starts looking for heads without lines where earlier windows of the program left off.
    void check();

Q_SIGNALS:
    // The counts so far took in heads the list leaves out: the owner lists again.
    void headsWithoutLinesFound();

private:
    enum class Known { Nothing, AllHaveLines, SomeLackLines };
    void checkSlice();
    int headsUpTo(const QString &key) const;

    QString m_head;
    QString m_detail;
    Known m_known = Known::Nothing;
    QString m_checkedTo; // the last head key looked at
    QTimer m_timer;
};
