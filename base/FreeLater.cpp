#include "base/FreeLater.h"

#include "base/IdleWork.h"
#include "base/WaitPointer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <deque>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace FreeLater {
namespace {

// About a millisecond of freeing; smaller blocks are freed at once.
constexpr qsizetype Slice = 32768;
constexpr qsizetype FreedLaterFrom = 65536;
constexpr int BusyRetryMs = 50;
// Memory goes back to the system once the work that freed it is long painted: handing it
// back takes a few milliseconds a key pressed meanwhile would wait for.
constexpr int GiveBackAfterMs = 500;
// Long work waits this long at most: a busy pointer left on by mistake must not hold memory.
constexpr int MostWaitMs = 3000;

// One block freed from its end, a slice at a time; true once it is gone.
using Freeing = std::function<bool()>;

template <class T>
Freeing slices(QVector<T> &&block)
{
    return [block = std::move(block)]() mutable {
        if (!block.isDetached()) { // another holder keeps the cells: only this hold goes
            block = QVector<T>();
            return true;
        }
        block.resize(qMax<qsizetype>(0, block.size() - Slice));
        if (!block.isEmpty())
            return false;
        block = QVector<T>();
        return true;
    };
}

class Queue
{
public:
    Queue()
    {
        m_timer.setSingleShot(true);
        IdleWork::NameTimer(m_timer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { freeSlice(); });
    }

    void add(Freeing freeing)
    {
        m_pending.push_back(std::move(freeing));
        m_giveBack = true;
        if (!m_timer.isActive())
            m_timer.start(0);
    }

    void giveBack()
    {
        m_giveBack = true;
        if (m_pending.empty())
            m_timer.start(GiveBackAfterMs);
        else if (!m_timer.isActive())
            m_timer.start(0);
    }

    int pending() const { return int(m_pending.size()); }
    bool givingBack() const { return m_giveBack; }

    void freeAll()
    {
        m_timer.stop();
        while (!m_pending.empty())
            freeFirst();
        if (m_giveBack)
            m_timer.start(GiveBackAfterMs);
    }

private:
    void freeSlice()
    {
        if (m_pending.empty() && !m_giveBack)
            return;
        if (!modUI::IsHourglass())
            m_waiting.invalidate();
        else if (!m_waiting.isValid())
            m_waiting.start();
        if (m_waiting.isValid() && m_waiting.elapsed() < MostWaitMs) {
            m_timer.start(BusyRetryMs);
            return;
        }
        if (m_pending.empty()) {
            m_giveBack = false;
            trim();
            return;
        }
        if (m_pending.front()())
            m_pending.pop_front();
        m_timer.start(m_pending.empty() ? GiveBackAfterMs : 0);
    }

    static void trim()
    {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }

    void freeFirst()
    {
        while (!m_pending.front()()) {
        }
        m_pending.pop_front();
    }

    std::deque<Freeing> m_pending;
    bool m_giveBack = false;
    QTimer m_timer;
    QElapsedTimer m_waiting; // since when the program has been busy
};

// Never destroyed: what is pending at the end goes with the process.
Queue &queue()
{
    static Queue *freeing = new Queue;
    return *freeing;
}

template <class T>
void letGo(QVector<T> &&block)
{
    if (block.size() >= FreedLaterFrom)
        queue().add(slices(std::move(block)));
    else
        block = QVector<T>();
}

} // namespace

void Values(QVector<QVariant> &&values) { letGo(std::move(values)); }

void GiveBack() { queue().giveBack(); }

int Pending() { return queue().pending(); }

bool GivingBack() { return queue().givingBack(); }

void FreeAll() { queue().freeAll(); }

} // namespace FreeLater
