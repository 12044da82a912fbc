#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Counts the documents a list shows: those with lines. Probing every head's lines takes a tenth
// of a second on years of history, so the heads are counted, less the few heads found without
// lines. Idle moments look for those a slice at a time, where earlier windows left off, once
// they have seen, a slice at a time too, that no head came in among those looked through.
class ListedDocuments : public QObject
{
    Q_OBJECT

public:
    // Heads looked through together: up to a key, and how many there were.
    struct Slice
    {
        QString upTo;
        int heads = 0;
    };

    ListedDocuments(const QString &headTable, const QString &detailTable, QObject *parent);

    // The statement counting the listed documents, all (null key) or those before (or after) a key.
    QString countStatement(const QString &key, bool after) const;
    // Takes up what earlier windows found and looks on in idle moments; before a listing.
    void check();
    // Whether idle moments are still looking.
    bool looking() const { return m_timer.isActive(); }

Q_SIGNALS:
    // Heads without lines were found that the counts so far took in: the owner lists again.
    void headsWithoutLinesFound();

private:
    void checkSlice();
    bool confirmSlice();
    void lookSlice();

    QString m_head;
    QString m_detail;
    QVector<Slice> m_slices; // looked through so far
    QStringList m_lacking;   // heads among them without lines
    qsizetype m_confirmed = 0; // slices of an earlier window seen to hold still
    bool m_started = false;
    QTimer m_timer;
};
