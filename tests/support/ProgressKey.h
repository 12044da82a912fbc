/*
 * Presses a key once in the first QProgressDialog that qualifies. The filter is installed on the
 * whole application, so it sees the Show event of every progress dialog. With no label, the key
 * goes in on the next turn of the event loop after the dialog shows. With a label, the Show event
 * starts a zero-interval poll that presses only when a visible dialog's label text equals the
 * label. stopWatching removes the filter and stops the poll.
 */
#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

// Presses a key in a progress window once: as it shows, or once it says label. Records which
// window took it.
class ProgressKey : public QObject
{
public:
    explicit ProgressKey(Qt::Key key, const QString &label = {}) : m_key(key), m_label(label)
    {
        qApp->installEventFilter(this);
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QProgressDialog *>(window);
                    dialog && dialog->isVisible() && dialog->labelText() == m_label)
                    press(dialog);
        });
    }
    void stopWatching()
    {
        qApp->removeEventFilter(this);
        m_poll.stop();
    }
    QString pressedIn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        // Once a key has been pressed, later dialogs that show neither get a key nor start the
        // poll.
        if (dialog && event->type() == QEvent::Show && pressedIn.isEmpty()) {
            if (m_label.isEmpty())
                QTimer::singleShot(0, dialog, [this, dialog] { press(dialog); });
            else
                m_poll.start();
        }
        return false;
    }

private:
    void press(QProgressDialog *dialog)
    {
        if (!pressedIn.isEmpty())
            return;
        // The guard tests the dialog's object name, so a dialog with an empty name leaves
        // pressedIn empty and does not stop a second press.
        pressedIn = dialog->objectName();
        m_poll.stop();
        QTest::keyClick(dialog, m_key);
    }

    Qt::Key m_key;
    QString m_label;
    QTimer m_poll;
};
