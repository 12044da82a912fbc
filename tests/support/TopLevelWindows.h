#pragma once

#include <QApplication>
#include <QWidget>

// The visible top-level window of that object name, or none.
inline QWidget *visibleTopLevel(const char *objectName)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(objectName) && window->isVisible())
            return window;
    return nullptr;
}
