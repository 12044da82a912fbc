#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Answers the modal pickers as they appear while it lives, one answer each in order: the row
// whose first column reads the answer is chosen, an empty answer (or none left) cancels.
// Records each picker's object name and caption.
class PickerAnswer : public QObject
{
    Q_OBJECT

public:
    explicit PickerAnswer(QStringList answers = {});
    QStringList shown;

private:
    void timerEvent(QTimerEvent *event) override;
    QStringList m_answers;
    int m_timer;
};
