#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// Long work in a window: the busy pointer at once, and a progress dialog over the window once
// the work proves long, repainted between steps. The dialog keeps input out of the window
// while it shows, so a second run can't start inside the first.
class WorkProgress
{
public:
    // A caller that knows the work is long has the dialog shown at once.
    WorkProgress(QWidget *window, const QString &label, int steps, bool longAhead = false);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // One step done; the label names the next one. Shows the dialog when the work so far took
    // long or the caller knows what remains is long.
    void step(const QString &label, bool longAhead = false);

private:
    void show();

    QWidget *m_window;
    QPointer<QProgressDialog> m_dialog;
    QPointer<QWidget> m_focus; // where the keys go again once the dialog is gone
    QElapsedTimer m_started;
    int m_done = 0;
    int m_steps;
    QString m_label;
    bool m_pointerSet = false;
};
