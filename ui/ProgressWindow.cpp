#include "ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>

#include <chrono>
#include <future>

ProgressWindow::ProgressWindow(const QString &title, const QString &label, int steps,
                               int worthShowing, Stop stop)
{
    if (steps < worthShowing)
        return;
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
    repaint();
}

// The windows paint over where it stood while the caller's busy pointer still shows.
ProgressWindow::~ProgressWindow()
{
    if (!m_dialog)
        return;
    m_dialog->hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
    if (m_dialog->wasCanceled())
        m_stopped = true;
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
    if (!m_dialog)
        return work();
    m_dialog->setRange(0, 0);
    std::future<int> result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready)
        repaint();
    return result.get();
}

bool ProgressWindow::stopRequested()
{
    if (m_dialog && m_stoppable)
        repaint();
    return m_stopped;
}
