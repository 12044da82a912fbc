/*
 * Adjusts or closes a widget depending on whether its parent is an MDI sub-window frame, acting on
 * that frame when there is one.
 */
#include "ui/ChildWindow.h"

#include <QMdiSubWindow>

namespace modUI {

void SetChildFrame(QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint);
        frame->move(0, 0);
    }
}

void CloseChildWindow(QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace modUI
