#pragma once

#include <QString>
#include <QVector>

#include <memory>
#include <vector>

// The texts of a grid's cells, each distinct text kept once under a number that the cells
// hold. The characters live in a few large blocks: a year's grid is made, and dropped, in a
// handful of allocations, whatever its millions of cells. Number 0 is the empty text.
class FlexTexts
{
public:
    FlexTexts();
    ~FlexTexts();
    FlexTexts(FlexTexts &&other) noexcept;
    FlexTexts &operator=(FlexTexts &&other) noexcept;
    FlexTexts(const FlexTexts &) = delete;
    FlexTexts &operator=(const FlexTexts &) = delete;

    // The number of the text, added when new.
    quint32 add(QStringView text);
    // Valid while this holds its texts.
    QStringView view(quint32 id) const;
    QString text(quint32 id) const { return view(id).toString(); }
    // Distinct texts, the empty one included.
    qsizetype count() const { return m_places.size(); }
    // Bytes held: the characters' blocks, the places and the index.
    qint64 heldBytes() const;

private:
    void newBlock(qsizetype atLeast);
    void grow();
    quint32 *slotFor(QStringView text, size_t hash);

    // A text's block (16 bits), offset (22) and length (26).
    QVector<quint64> m_places;
    std::vector<std::unique_ptr<QChar[]>> m_blocks;
    QVector<quint32> m_blockSizes;
    quint32 m_used = 0;      // characters used of the last block
    QVector<quint32> m_slots; // open addressing: text numbers by hash, 0 free
};
