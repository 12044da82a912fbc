#include "ui/KeyPreview.h"

#include "base/Procedure.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace modUI {
namespace {

bool isEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Enter on a focused command button presses it, whatever the window's default button; on a
// combo or check box it moves on, as it does from a text box.
bool programKey(QWidget *focused, QKeyEvent *event)
{
    if (!isEnter(event) || !focused->hasFocus())
        return false;
    if (auto *button = qobject_cast<QPushButton *>(focused)) {
        button->click();
        return true;
    }
    if (qobject_cast<QComboBox *>(focused) || qobject_cast<QCheckBox *>(focused)
        || qobject_cast<QRadioButton *>(focused)) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focused, &tab);
        return true;
    }
    return false;
}

// One application-wide filter hands each key press to the nearest window that asked for it.
class KeyPreviewFilter : public QObject
{
public:
    QHash<QWidget *, KeyPreviewHandler> handlers;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *focused = static_cast<QWidget *>(watched);
        for (QWidget *w = focused; w; w = w->parentWidget()) {
            const auto it = handlers.constFind(w);
            if (it != handlers.constEnd()) {
                // Copy: the handler may close the window and so remove itself.
                const KeyPreviewHandler handler = *it;
                bool handled = true;
                Procedure::Run(w->objectName() + QStringLiteral(".Form_KeyDown"),
                               [&] { handled = handler(static_cast<QKeyEvent *>(event)); });
                if (handled)
                    return true;
                break;
            }
            if (w->isWindow())
                break;
        }
        return programKey(focused, static_cast<QKeyEvent *>(event));
    }
};

KeyPreviewFilter *filter()
{
    static KeyPreviewFilter *instance = [] {
        auto *f = new KeyPreviewFilter;
        qApp->installEventFilter(f);
        return f;
    }();
    return instance;
}

} // namespace

void InstallProgramKeys() { filter(); }

void InstallKeyPreview(QWidget *window, KeyPreviewHandler handler)
{
    KeyPreviewFilter *f = filter();
    f->handlers.insert(window, std::move(handler));
    QObject::connect(window, &QObject::destroyed, f, [f, window] { f->handlers.remove(window); });
}

} // namespace modUI
