#include "base/WaitPointer.h"

#include <QApplication>
#include <QCursor>

namespace modUI {

bool IsHourglass()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

void SetHourglass(bool busy)
{
    if (busy) {
        if (!IsHourglass())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // A plain pointer over the busy one (a message box meanwhile) goes too, so that the busy
    // pointer under it is not uncovered once the wait is over.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

PlainPointer::PlainPointer() : m_set(IsHourglass())
{
    if (m_set)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

PlainPointer::~PlainPointer()
{
    // Only the arrow set here goes: a busy pointer cleared meanwhile stays cleared.
    const QCursor *cursor = QApplication::overrideCursor();
    if (m_set && cursor && cursor->shape() == Qt::ArrowCursor)
        QApplication::restoreOverrideCursor();
}

} // namespace modUI
