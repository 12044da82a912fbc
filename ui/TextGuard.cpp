/*
 * An application-wide filter marks each line edit when it first takes the focus and connects its
 * textEdited to clean(), which replaces the text with modDB::CleanText's result. The property
 * stops a second connection. A box that never takes the focus is never guarded, and text set by
 * code is not cleaned, since only user edits emit textEdited.
 */
#include "ui/TextGuard.h"

#include "data/SqlText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace modUI {
namespace {

const char GuardedProperty[] = "verdaloTextGuarded";

void clean(QLineEdit *box)
{
    const QString text = box->text();
    const QString cleaned = modDB::CleanText(text);
    if (cleaned == text)
        return;
    // The caret moves back by the characters removed before it; for example, with the caret at 3
    // and one removed ahead of it, the caret goes to 2.
    const int removedBeforeCaret = int(box->cursorPosition() - modDB::CleanText(text.left(box->cursorPosition())).size());
    const int caret = box->cursorPosition() - removedBeforeCaret;
    box->setText(cleaned);
    box->setCursorPosition(caret);
}

class TextGuard : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box || box->property(GuardedProperty).toBool())
            return false;
        box->setProperty(GuardedProperty, true);
        QObject::connect(box, &QLineEdit::textEdited, box, [box] { clean(box); });
        return false;
    }
};

} // namespace

void GuardTextBoxes(QCoreApplication *application)
{
    application->installEventFilter(new TextGuard(application));
}

} // namespace modUI
