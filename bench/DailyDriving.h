#pragma once

// Driving the windows as a clerk does: keys, header clicks and the modal pickers.
#include "ui/FlexGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace DailyDriving {

// A key pressed and released where the keys go in the window.
inline void key(QWidget *window, Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || !window->isAncestorOf(target))
        target = window;
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// A left click on a grid's header cell, as the user sorts.
inline void clickHeader(FlexGrid *grid, int col)
{
    const QPoint at = grid->cellRect(0, col).center();
    QWidget *target = grid->childAt(at);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, at));
}

inline FlexGrid *gridOf(QWidget *window)
{
    return window->findChild<FlexGrid *>(QStringLiteral("flxMain"));
}

// Runs start, which opens a modal picker; once it shows, runs act on it, then closes it
// unless act did.
inline void withPicker(const std::function<void()> &start,
                       const std::function<void(QWidget *)> &act)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (seen || !modal || !modal->isVisible())
            return;
        seen = true;
        poll.stop();
        act(modal);
        if (modal->isVisible())
            modal->close();
    });
    poll.start();
    start();
    poll.stop();
}

// Confirms the first row of every picker that shows while it lives.
class FirstRowAnswers : public QObject
{
public:
    FirstRowAnswers() { m_timer = startTimer(0); }
    ~FirstRowAnswers() override { killTimer(m_timer); }

protected:
    void timerEvent(QTimerEvent *) override
    {
        QWidget *picker = QApplication::activeModalWidget();
        if (!picker || !picker->isVisible())
            return;
        if (auto *list = picker->findChild<QTreeWidget *>(QStringLiteral("lstvMain")))
            if (list->topLevelItemCount() > 0)
                list->setCurrentItem(list->topLevelItem(0));
        if (auto *ok = picker->findChild<QPushButton *>(QStringLiteral("cmdOK")))
            ok->click();
        else
            picker->close();
    }

private:
    int m_timer;
};

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 where there is none.
inline long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace DailyDriving
