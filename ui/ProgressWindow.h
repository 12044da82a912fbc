#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;

// How far long work has come, in a small window of its own that repaints as the work
// advances. Work of fewer steps than worthShowing finishes too soon to need one.
class ProgressWindow
{
public:
    static constexpr int WorthShowing = 10000;

    enum class Stop { No, ByUser };

    // Work that may be stopped shows a 停止 button, which Esc presses too. Keys and clicks
    // given while the window shows never reach the windows behind it afterwards.
    ProgressWindow(const QString &title, const QString &label, int steps,
                   int worthShowing = WorthShowing, Stop stop = Stop::No);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    // False once the user has stopped the work.
    bool advance(int stepsDone);
    // Work that can't tell how far it has come (rows being read) calls this as often as it
    // likes: the bar moves to and fro and the window repaints a few times a second. False once
    // the user has stopped the work.
    bool pulse();
    bool stopped() const { return m_stopped; }
    // Takes in the keys and clicks waiting first: whether the user has stopped the work.
    bool stopRequested();
    void setLabel(const QString &label);
    // Runs work that can't tell how far it has come on a thread of its own, the bar moving to
    // and fro meanwhile; work must not touch widgets. Its result. A stop asked meanwhile is
    // kept for the caller: the work itself runs to its end.
    int runAside(const std::function<int()> &work);

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    void repaint();
    void showStopping();

    // Work inside work already showing its progress shows it in the outer window.
    static ProgressWindow *s_shown;
    ProgressWindow *m_outer = nullptr;

    int m_steps = 0;
    bool m_stoppable = false;
    bool m_stopped = false;
    QElapsedTimer m_sincePulse;
};
