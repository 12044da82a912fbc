#include "ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>

#include <chrono>
#include <future>

namespace {

// Takes in the keys and clicks that wait, and drops them.
class DroppedInput : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

ProgressWindow *ProgressWindow::s_shown = nullptr;

ProgressWindow::ProgressWindow(const QString &title, const QString &label, int steps,
                               int worthShowing, Stop stop)
{
    if (steps < worthShowing)
        return;
    if (s_shown) {
        m_outer = s_shown;
        return;
    }
    m_steps = steps;
    m_stoppable = stop == Stop::ByUser;
    // Without a parent: the busy state disables the windows, and a disabled parent would grey
    // the progress out.
    m_dialog = std::make_unique<QProgressDialog>(
        label, m_stoppable ? QStringLiteral("停止") : QString(), 0, steps);
    m_dialog->setObjectName(QStringLiteral("frmProgress"));
    if (m_stoppable) { // Esc closes a dialog without cancelling a progress dialog's work
        QObject::connect(m_dialog.get(), &QDialog::rejected, m_dialog.get(),
                         &QProgressDialog::cancel);
        // Enter typed ahead for the window behind must not press 停止.
        if (auto *stop = m_dialog->findChild<QPushButton *>()) {
            stop->setAutoDefault(false);
            stop->setDefault(false);
            stop->setFocusPolicy(Qt::NoFocus);
        }
    }
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_dialog->show();
    s_shown = this;
    repaint();
}

// The windows paint over where it stood while the caller's busy pointer still shows.
ProgressWindow::~ProgressWindow()
{
    if (!m_dialog)
        return;
    s_shown = nullptr;
    m_dialog->hide();
    // An Esc given to the work must not close the window behind once the work is done.
    DroppedInput dropped;
    QCoreApplication::instance()->installEventFilter(&dropped);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&dropped);
}

bool ProgressWindow::advance(int stepsDone)
{
    if (!m_dialog)
        return !m_stopped;
    if (m_dialog->maximum() == 0) // after pulses
        m_dialog->setRange(0, m_steps);
    m_dialog->setValue(stepsDone);
    repaint();
    return !m_stopped;
}

bool ProgressWindow::pulse()
{
    constexpr int PulseMs = 50;
    if (!m_dialog || (m_sincePulse.isValid() && m_sincePulse.elapsed() < PulseMs))
        return !m_stopped;
    m_sincePulse.start();
    if (m_dialog->maximum() != 0)
        m_dialog->setRange(0, 0);
    repaint();
    return !m_stopped;
}

// The window is modal: the keys and clicks taken in while it shows can only be its own, so the
// 停止 button and Esc reach it; other work keeps its keys waiting. Once stopped it is hidden, and
// the keys wait again until the work has ended.
void ProgressWindow::repaint()
{
    if (!m_stoppable || m_stopped) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    QCoreApplication::processEvents();
    if (m_dialog->wasCanceled()) {
        m_stopped = true;
        showStopping();
    }
}

// Work that can't end at once (a workbook being packed) says it is stopping until it has.
void ProgressWindow::showStopping()
{
    m_dialog->setCancelButton(nullptr);
    m_dialog->setLabelText(QStringLiteral("停止中……"));
    m_dialog->setRange(0, 0);
    m_dialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::setLabel(const QString &label)
{
    if (!m_dialog)
        return;
    m_dialog->setLabelText(label);
    repaint();
}

int ProgressWindow::runAside(const std::function<int()> &work)
{
    ProgressWindow *shown = m_dialog ? this : m_outer;
    if (!shown)
        return work();
    shown->m_dialog->setRange(0, 0);
    std::future<int> result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready)
        shown->repaint();
    if (shown->stopped())
        m_stopped = true;
    return result.get();
}

bool ProgressWindow::stopRequested()
{
    if (m_dialog && m_stoppable)
        repaint();
    return m_stopped;
}
