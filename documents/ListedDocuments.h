#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Counts the documents a list shows: those with lines. Probing every head's lines takes a tenth
// of a second on years of history, so the heads are counted, less the few heads found without
// lines. Idle moments look for those a slice at a time, where earlier windows left off.
class ListedDocuments : public QObject
{
    Q_OBJECT

public:
    ListedDocuments(const QString &headTable, const QString &detailTable, QObject *parent);

    // The statement counting the listed documents, all (null key) or those before a key.
    QString countStatement(const QString &before) const;
    // Takes up what earlier windows found and looks on in idle moments; before a listing.
    void check();
    // Whether idle moments are still looking.
    bool looking() const { return m_timer.isActive(); }

Q_SIGNALS:
    // Heads without lines were found that the counts so far took in: the owner lists again.
    void headsWithoutLinesFound();

private:
    void checkSlice();
    int headsUpTo(const QString &key) const;

    QString m_head;
    QString m_detail;
    QString m_checkedTo;  // the last head key looked at
    QStringList m_lacking; // heads up to it without lines
    bool m_started = false;
    bool m_confirmed = false; // what an earlier window found still holds
    QTimer m_timer;
};
