#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

// Presses a key in each progress window as it shows, recording which window took it.
class ProgressKey : public QObject
{
public:
    explicit ProgressKey(Qt::Key key) : m_key(key) { qApp->installEventFilter(this); }
    void stopWatching() { qApp->removeEventFilter(this); }
    QString pressedIn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        if (dialog && event->type() == QEvent::Show)
            QTimer::singleShot(0, dialog, [this, dialog] {
                pressedIn = dialog->objectName();
                QTest::keyClick(dialog, m_key);
            });
        return false;
    }

private:
    Qt::Key m_key;
};
