/*
 * Shows a busy pointer for the whole lifetime of the object, clearing it only when this object set
 * it. A window-modal progress dialog is created only once the work asks for it or has run for
 * QuietMs. The destructor deletes the dialog and hands the focus back to the widget that had it
 * when the dialog appeared.
 */
#include "ui/WorkProgress.h"

#include "base/WaitPointer.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

// Work shorter than this goes by with the busy pointer alone.
constexpr qint64 QuietMs = 300;

void repaint()
{
    // User input is excluded, so keys and clicks wait until the work is done.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

WorkProgress::WorkProgress(QWidget *window, const QString &label, int steps, bool longAhead)
    : m_window(window), m_steps(steps), m_label(label)
{
    if (!modUI::IsHourglass()) {
        modUI::SetHourglass(true);
        m_pointerSet = true;
    }
    m_started.start();
    if (longAhead) {
        show();
        repaint();
    }
}

WorkProgress::~WorkProgress()
{
    if (m_dialog) {
        delete m_dialog;
        if (m_focus) {
            m_focus->activateWindow();
            m_focus->setFocus(Qt::OtherFocusReason);
        }
    }
    if (m_pointerSet)
        modUI::SetHourglass(false);
}

void WorkProgress::step(const QString &label, bool longAhead)
{
    ++m_done;
    m_label = label;
    if (!m_dialog && (longAhead || m_started.elapsed() >= QuietMs))
        show();
    if (!m_dialog)
        return;
    m_dialog->setLabelText(label);
    // The value is capped one below the maximum; for example, with 5 steps, the fifth step still
    // shows 4.
    m_dialog->setValue(qMin(m_done, m_steps - 1));
    repaint();
}

void WorkProgress::show()
{
    // The focus is taken before the dialog can take it, so the destructor can give it back.
    m_focus = QApplication::focusWidget();
    m_dialog = new QProgressDialog(m_label, QString(), 0, m_steps, m_window);
    m_dialog->setObjectName(QStringLiteral("prgWork"));
    m_dialog->setWindowTitle(m_window->windowTitle());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setValue(m_done);
    m_dialog->show();
}
