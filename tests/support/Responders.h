#pragma once

#include "base/MsgBox.h"

#include <QList>
#include <QString>

#include <functional>

// Records every message box and exception report while it lives, and answers them from
// queues (OK and "leave the procedure" when the queues are empty).
class Responders
{
public:
    Responders();
    ~Responders();

    QList<modUI::MsgBoxRecord> boxes;
    QList<QString> reports;
    QList<int> boxAnswers;
    QList<qint16> reportAnswers;
    // Runs as each box comes up, to read what the window behind it shows then.
    std::function<void()> whileShown;
};
