/*
 * Hooks a line edit so callers hear when the focus leaves it and when Enter is pressed in it. Each
 * hook is an event filter whose QObject parent is the box itself, so the filter is destroyed with
 * the box. The filter sees the box's events before the box handles them.
 */
#include "ui/BoxEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace modUI {
namespace {

class LeavingFilter : public QObject
{
public:
    LeavingFilter(QLineEdit *box, std::function<void()> left)
        : QObject(box), m_left(std::move(left))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A window closing takes its boxes' focus too: nothing is left there to check.
        const bool closing = !static_cast<QWidget *>(parent())->isVisible();
        // Only a move to another control counts. Focus taken by window activation or by a popup is
        // ignored, and so is any focus loss once the box itself (the filter's parent) is no longer
        // visible.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !closing)
            m_left();
        // The focus event is never consumed, so the box still runs its own focus-out handling.
        return false;
    }

private:
    std::function<void()> m_left;
};

class EnterFilter : public QObject
{
public:
    EnterFilter(QLineEdit *box, std::function<bool()> entered)
        : QObject(box), m_entered(std::move(entered))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The && short-circuits, so entered() runs only for Return or keypad Enter. Any other key
        // passes straight through to the box.
        return (key == Qt::Key_Return || key == Qt::Key_Enter) && m_entered();
    }

private:
    std::function<bool()> m_entered;
};

} // namespace

void OnLeaving(QLineEdit *box, std::function<void()> left)
{
    box->installEventFilter(new LeavingFilter(box, std::move(left)));
}

void OnEnter(QLineEdit *box, std::function<bool()> entered)
{
    box->installEventFilter(new EnterFilter(box, std::move(entered)));
}

} // namespace modUI
