#pragma once

// What every benchmark sets up before it measures: the program's server functions and
// settings, message boxes answered at once, and the database it works on; and the time an
// action takes as the user waits for it.
#include "base/FreeLater.h"
#include "base/IdleWork.h"
#include "base/MsgBox.h"
#include "base/modMain.h"
#include "data/SqlTrace.h"
#include "data/modConn.h"
#include "units/ServerQuantityFunctions.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace BenchSupport {

inline void prepareProgram()
{
    modSystem_TORVO::RegisterServerFunctions();
    modUI::SetMsgBoxResponder([](const modUI::MsgBoxRecord &) { return int(modUI::AnswerOK); });
    modMain::SetFixedValues();
}

inline void useDatabase(const QString &path)
{
    modMain::ServerIP = path;
    modMain::ConnectString = modMain::ComposeConnectString();
    modConn::ResetSharedConnection();
}

// A copy of a data set to write on, removed when it goes out of scope; BENCH_IN_PLACE=1 works
// on the file itself (a copy of one's own, for profiling without the copy's time), as on a
// server database.
class WorkingCopy
{
public:
    explicit WorkingCopy(const QString &path)
    {
        if (qEnvironmentVariableIsSet("BENCH_IN_PLACE") || path.contains(QLatin1String("://"))) {
            m_path = path;
            return;
        }
        m_path = QDir::temp().filePath(QStringLiteral("bench-%1-%2.db")
                                           .arg(QFileInfo(path).completeBaseName())
                                           .arg(QCoreApplication::applicationPid()));
        m_owned = true;
        if (!QFile::copy(path, m_path)) {
            std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(path), qPrintable(m_path));
            std::exit(2);
        }
    }
    ~WorkingCopy()
    {
        if (!m_owned)
            return;
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(m_path + QLatin1String(suffix));
    }
    WorkingCopy(const WorkingCopy &) = delete;
    WorkingCopy &operator=(const WorkingCopy &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
    bool m_owned = false;
};

// Milliseconds the work took until it returned.
inline double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// The application, watching every event it delivers: whether a window was painted, whether
// anything but idle work ran, and how long each slice of idle work held the loop. Idle work
// sends no statement to the trace of the action measured.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv) : QApplication(argc, argv) {}

    static Application &instance() { return *static_cast<Application *>(qApp); }

    // The top-level window whose paint counts; null: any.
    QWidget *paintedWindow = nullptr;
    bool painted = false;
    bool worked = false;
    bool idled = false;
    double longestIdleSlice = 0;
    QString tracePath; // the trace of the action measured, while there is one

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_idleDepth > 0)
            return QApplication::notify(receiver, event);
        if (event->type() == QEvent::Timer && receiver->objectName() == IdleWork::TimerName)
            return idleSlice(receiver, event);
        worked = true;
        if (event->type() == QEvent::Paint && receiver->isWidgetType() &&
            (!paintedWindow || static_cast<QWidget *>(receiver)->window() == paintedWindow))
            painted = true;
        return QApplication::notify(receiver, event);
    }

private:
    bool idleSlice(QObject *receiver, QEvent *event)
    {
        idled = true;
        ++m_idleDepth;
        if (!tracePath.isEmpty())
            SqlTrace::setPath(QString());
        QElapsedTimer slice;
        slice.start();
        const bool done = QApplication::notify(receiver, event);
        longestIdleSlice = qMax(longestIdleSlice, slice.nsecsElapsed() / 1e6);
        if (!tracePath.isEmpty())
            SqlTrace::setPath(tracePath);
        --m_idleDepth;
        return done;
    }

    int m_idleDepth = 0;
};

// Where an action's timed part starts after untimed steps of its own (a picker opened to sort
// in it): the statements traced so far are not the action's.
inline void timingStarts()
{
    const QString &trace = Application::instance().tracePath;
    if (!trace.isEmpty())
        QFile::resize(trace, 0);
}

// One turn of the event loop as the program's own loop takes it, deferred deletes included.
inline void turn(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAbstractEventDispatcher::instance()->processEvents(flags);
}

// What the user waits for after a key: the time until the window shown is painted and
// nothing but idle work is left to do, counted from the key.
class UserWait
{
public:
    // Starts the clock; window is the top-level window whose paint ends the wait (null: the
    // active window once the action is done).
    explicit UserWait(QWidget *window = nullptr) : m_window(window)
    {
        Application &app = Application::instance();
        app.paintedWindow = nullptr;
        app.painted = false;
        m_clock.start();
    }

    // Runs the loop until settled, painted in window when given; the milliseconds from the
    // start until the last work done.
    double settle(QWidget *window = nullptr)
    {
        Application &app = Application::instance();
        bool painted = app.painted; // the action itself may have painted
        app.paintedWindow = window     ? window
                            : m_window ? m_window.data()
                                       : QApplication::activeWindow();
        double settledAt = m_clock.nsecsElapsed() / 1e6;
        QElapsedTimer quiet;
        quiet.start();
        for (;;) {
            app.worked = app.painted = false;
            turn();
            painted = painted || app.painted;
            if (app.worked && m_clock.elapsed() > 120000) {
                std::fprintf(stderr, "never settles: work goes on without end\n");
                std::exit(3);
            }
            if (app.worked) {
                settledAt = m_clock.nsecsElapsed() / 1e6;
                quiet.restart();
            } else if (painted || quiet.elapsed() > 200) { // 200 ms without work: nothing to paint
                break;
            }
        }
        app.paintedWindow = nullptr;
        return settledAt;
    }

private:
    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
};

// Runs an action and waits as the user does; the milliseconds.
inline double waited(const std::function<void()> &action, QWidget *window = nullptr)
{
    UserWait wait(window);
    action();
    return wait.settle();
}

// Lets idle work run until none has run for a while; its longest single slice since the
// application's figure was last reset, which is how long a key pressed meanwhile would wait.
inline double idleStall(int quietMs = 60, int mostMs = 10000)
{
    Application &app = Application::instance();
    QElapsedTimer total, sinceIdle;
    total.start();
    sinceIdle.start();
    while ((sinceIdle.elapsed() < quietMs || FreeLater::GivingBack()) &&
           total.elapsed() < mostMs) {
        app.idled = false;
        turn();
        if (app.idled)
            sinceIdle.restart();
    }
    return app.longestIdleSlice;
}

} // namespace BenchSupport
