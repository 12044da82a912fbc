/*
 * Interns cell texts. add probes m_slots for an equal text and otherwise copies the characters
 * into the last block. It records the block, offset and length, packed in one quint64, in
 * m_places, whose index is the text's number. view unpacks that word into a view of the block.
 * slotFor compares candidate texts through view, so a text's place must be recorded before any
 * slot holds its number. Number 0 is reserved by the first place and also marks a free slot.
 */
#include "ui/FlexTexts.h"

#include <QHashFunctions>

#include <cstring>

namespace {

constexpr quint32 FirstBlock = 1024;
constexpr quint32 LargestBlock = 1u << 20; // 2 MB of characters
constexpr int OffsetBits = 22;
constexpr int LengthBits = 26;
// A text longer than this (128 MB) is cut: no cell shows one.
constexpr qsizetype LongestText = (qsizetype(1) << LengthBits) - 1;

quint64 place(quint64 block, quint64 offset, quint64 length)
{
    // The block goes above bit 48, the offset into bits 26 to 47, and the length into the low 26
    // bits. For example, block 1, offset 5, length 3 packs as 1<<48 | 5<<26 | 3.
    return block << (OffsetBits + LengthBits) | offset << LengthBits | length;
}

} // namespace

// The slot count starts at a power of two, as the mask in slotFor needs, and grow keeps it one by
// doubling. The place added here reserves number 0, so the first text added gets number 1.
FlexTexts::FlexTexts() : m_slots(16, 0) { m_places.append(0); }

FlexTexts::~FlexTexts() = default;
FlexTexts::FlexTexts(FlexTexts &&other) noexcept = default;
FlexTexts &FlexTexts::operator=(FlexTexts &&other) noexcept = default;

QStringView FlexTexts::view(quint32 id) const
{
    if (id == 0 || id >= quint32(m_places.size()))
        return {};
    const quint64 at = m_places.at(id);
    const quint64 length = at & ((quint64(1) << LengthBits) - 1);
    const quint64 offset = (at >> LengthBits) & ((quint64(1) << OffsetBits) - 1);
    const quint64 block = at >> (OffsetBits + LengthBits);
    return QStringView(m_blocks[block].get() + offset, qsizetype(length));
}

quint32 *FlexTexts::slotFor(QStringView text, size_t hash)
{
    const size_t mask = size_t(m_slots.size()) - 1;
    // Probing is linear. A free slot always exists because add grows the table once the places
    // pass half the slots.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        quint32 &slot = m_slots[qsizetype(i)];
        if (slot == 0 || view(slot) == text)
            return &slot;
    }
}

quint32 FlexTexts::add(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // A text is cut before it is hashed, so a text over the limit and its cut form get one number.
    text = text.first(qMin(text.size(), LongestText));
    quint32 *slot = slotFor(text, qHash(text));
    if (*slot != 0)
        return *slot;
    const qsizetype length = text.size();
    // A text never spans two blocks, and any room left in the previous block stays unused.
    if (m_blocks.empty() || m_used + length > m_blockSizes.last())
        newBlock(length);
    std::memcpy(m_blocks.back().get() + m_used, text.data(), size_t(length) * sizeof(QChar));
    const quint32 id = quint32(m_places.size());
    m_places.append(place(m_blocks.size() - 1, m_used, quint64(length)));
    m_used += quint32(length);
    *slot = id;
    if (m_places.size() * 2 > m_slots.size())
        grow();
    return id;
}

// Blocks double up to the largest size; a longer text has a block of its own.
void FlexTexts::newBlock(qsizetype atLeast)
{
    const quint32 next = m_blockSizes.isEmpty() ? FirstBlock
                                                : qMin(LargestBlock, m_blockSizes.last() * 2);
    // Blocks run 1024, 2048 and so on up to LargestBlock. A longer text gets a block of exactly
    // its length.
    const quint32 size = qMax(next, quint32(atLeast));
    m_blocks.push_back(std::make_unique_for_overwrite<QChar[]>(size));
    m_blockSizes.append(size);
    m_used = 0;
}

void FlexTexts::grow()
{
    // The mask changes with the size, so every number from 1 on is placed again.
    m_slots = QVector<quint32>(m_slots.size() * 2, 0);
    for (quint32 id = 1; id < quint32(m_places.size()); ++id) {
        const QStringView text = view(id);
        *slotFor(text, qHash(text)) = id;
    }
}

qint64 FlexTexts::heldBytes() const
{
    // Capacities are counted, not sizes, since the capacity is what stays allocated.
    qint64 bytes = m_places.capacity() * qint64(sizeof(quint64)) +
                   m_slots.capacity() * qint64(sizeof(quint32)) +
                   m_blockSizes.capacity() * qint64(sizeof(quint32));
    for (quint32 size : m_blockSizes)
        bytes += qint64(size) * qint64(sizeof(QChar));
    return bytes;
}
