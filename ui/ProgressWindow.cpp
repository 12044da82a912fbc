#include "ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <chrono>
#include <future>

ProgressWindow::ProgressWindow(const QString &title, const QString &label, int steps,
                               int worthShowing)
{
    if (steps < worthShowing)
        return;
    m_steps = steps;
    // Without a parent: the busy state disables the windows, and a disabled parent would grey
    // the progress out.
    m_dialog = std::make_unique<QProgressDialog>(label, QString(), 0, steps);
    m_dialog->setObjectName(QStringLiteral("frmProgress"));
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_dialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The windows paint over where it stood while the caller's busy pointer still shows.
ProgressWindow::~ProgressWindow()
{
    if (!m_dialog)
        return;
    m_dialog->hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::advance(int stepsDone)
{
    if (!m_dialog)
        return;
    if (m_dialog->maximum() == 0) // after pulses
        m_dialog->setRange(0, m_steps);
    m_dialog->setValue(stepsDone);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // repaint
}

void ProgressWindow::pulse()
{
    constexpr int PulseMs = 50;
    if (!m_dialog || (m_sincePulse.isValid() && m_sincePulse.elapsed() < PulseMs))
        return;
    m_sincePulse.start();
    if (m_dialog->maximum() != 0)
        m_dialog->setRange(0, 0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::setLabel(const QString &label)
{
    if (!m_dialog)
        return;
    m_dialog->setLabelText(label);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int ProgressWindow::runAside(const std::function<int()> &work)
{
    if (!m_dialog)
        return work();
    m_dialog->setRange(0, 0);
    std::future<int> result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return result.get();
}
