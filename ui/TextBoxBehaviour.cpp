/*
 * Gives a line edit a TextBoxFilter, a child QObject that filters its focus, key and input-method
 * events. Typed characters, input-method commits and pastes are narrowed to what the box's kind
 * (or quantity unit) accepts by the shared TypedText and FilterPastedText helpers. Enter,
 * Backspace, Left and Right go to TextBoxKeyDown, which moves between the linked boxes. The filter
 * is found again by object name among the box's direct children, so attaching a box twice reuses
 * its filter and updates only the kind, the separator flag and the links. A textEdited handler
 * compares the new text with m_shown to catch insertions that bypass the key filter.
 */
#include "ui/TextBoxBehaviour.h"

#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"

#include "base/modMain.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QToolTip>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace modUI {
namespace {

class TextBoxFilter : public QObject
{
public:
    TextBoxFilter(QLineEdit *box, int kind, bool allowSeparator)
        : QObject(box), m_box(box), m_kind(kind), m_allowSeparator(allowSeparator)
    {
        setObjectName(QStringLiteral("TextBoxFilter"));
    }

    // The filter is a child of the box, so it never outlives it; the QPointer still reads null
    // while the box is being torn down.
    QPointer<QLineEdit> m_box;
    int m_kind;
    // 0 filters by kind; SetQuantityUnit sets a unit.
    qint16 m_unitID = 0;
    bool m_allowSeparator;
    QString m_shown; // the text before the edit being handled
    QPointer<QLineEdit> m_previous, m_next;
    QPointer<QWidget> m_nextControl;
    QPointer<FlexGrid> m_nextGrid;

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            // False lets the box handle its own focus-in as well.
            TextBoxGotFocus(m_box, m_kind);
            return false;
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            return inputMethod(static_cast<QInputMethodEvent *>(event));
        default:
            return false;
        }
    }

private:
    // The accepted characters of a typed text, each turned as its kind asks.
    QString filtered(const QString &typed)
    {
        return TypedText(typed, m_box, m_kind, m_allowSeparator, m_unitID);
    }

    // A paste is filtered before the box's maximum length cuts it, so no typeable character
    // is lost behind ones the box refuses.
    bool paste()
    {
        const QString text = QGuiApplication::clipboard()->text();
        const QString accepted = FilterPastedText(text, m_kind, m_allowSeparator, m_unitID);
        // False when the whole clipboard is accepted or the box is read-only, so the box's own
        // paste handling runs.
        if (accepted == text || m_box->isReadOnly())
            return false;
        m_box->insert(accepted);
        refusedKey(); // what was left out is said, as for a key
        return true;
    }

    bool keyPress(QKeyEvent *event)
    {
        if (event->matches(QKeySequence::Paste))
            return paste();
        const int key = event->key();
        // Ctrl and Alt combinations other than paste pass unfiltered, so shortcuts keep working.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TextBoxKeyDown(key, event->modifiers(), m_kind, m_box, m_previous, m_next, m_nextControl, m_nextGrid);
            return true; // stays in the box when nothing was chosen
        }
        if (key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right) {
            // The box is checked again after the call, because a focus move may delete the box or
            // move the focus away; only when the box is still focused does the key go on to the
            // typing handling below.
            QPointer<QLineEdit> box = m_box;
            const bool movedOn = TextBoxKeyDown(key, event->modifiers(), m_kind, box, m_previous, m_next,
                                                m_nextControl, m_nextGrid);
            if (movedOn || !box || !box->hasFocus())
                return true;
        }
        const QString typed = event->text();
        // Keys with no text or a control character go to TextBoxKeyPress, and the box still
        // handles them itself.
        if (typed.isEmpty() || typed.at(0).unicode() < 32) {
            int control = typed.isEmpty() ? 0 : typed.at(0).unicode();
            TextBoxKeyPress(control, m_box, m_kind, m_next, m_allowSeparator);
            return false;
        }
        if (taelsTyped(typed))
            return true;
        const QString accepted = filtered(typed);
        // Fully accepted text is left to the box's own insertion.
        if (accepted == typed)
            return false;
        if (!accepted.isEmpty())
            m_box->insert(accepted);
        // Tael characters that were dropped don't count as refused. For example, "兩" typed alone
        // and not taken by taelsTyped gives an accepted size of 0 against 1 − 1 = 0, so there is
        // no beep.
        if (accepted.size() < typed.size() - typed.count(TaelWord))
            refusedKey();
        return true;
    }

    // 兩 ends the taels; typed after bare digits, they were taels of no catty.
    bool taelsTyped(const QString &typed)
    {
        // Only the first character of the unit separator is used.
        const QString separator = modMain::UnitSeparateString.left(1);
        if (typed != QString(TaelWord) || !TakesCattyText(m_kind, m_allowSeparator, m_unitID) ||
            separator.isEmpty() || m_box->hasSelectedText() || m_box->text().isEmpty())
            return false;
        if (!m_box->text().contains(separator) && !m_box->isReadOnly())
            m_box->setText(QStringLiteral("0") + separator + m_box->text());
        return true;
    }

    // A refused key is never lost without a word: a beep, and what the box takes.
    void refusedKey()
    {
        QApplication::beep();
        const QString hint = RefusedKeyHint(m_kind, m_allowSeparator, m_unitID);
        if (!hint.isEmpty())
            QToolTip::showText(m_box->mapToGlobal(QPoint(0, m_box->height())), hint, m_box);
    }

    bool inputMethod(QInputMethodEvent *event)
    {
        const QString commit = event->commitString();
        if (commit.isEmpty())
            return false;
        const QString accepted = filtered(commit);
        if (accepted == commit)
            return false;
        // The replacement keeps the preedit text and its attributes and carries only the filtered
        // commit. The filter is removed while it is sent, so the event isn't filtered a second
        // time.
        QInputMethodEvent replaced(event->preeditString(), event->attributes());
        replaced.setCommitString(accepted, event->replacementStart(), event->replacementLength());
        m_box->removeEventFilter(this);
        QCoreApplication::sendEvent(m_box, &replaced);
        m_box->installEventFilter(this);
        return true;
    }
};

TextBoxFilter *filterOf(QLineEdit *box)
{
    // Only direct children are searched, so a filter belonging to a nested widget is never taken
    // for this box's.
    return box ? box->findChild<TextBoxFilter *>(QStringLiteral("TextBoxFilter"), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void AttachTextBox(QLineEdit *box, int kind, const TextBoxLinks &links, bool allowSeparator)
{
    if (!box)
        return;
    TextBoxFilter *filter = filterOf(box);
    if (!filter) {
        filter = new TextBoxFilter(box, kind, allowSeparator);
        box->installEventFilter(filter);
        // Pasting goes past the key filter: the inserted part keeps only what could have been
        // typed, while a stored value shown in the box stays whole.
        filter->m_shown = box->text();
        // m_shown follows every change, whether typed or set by code, and serves as the "before"
        // text of the next edit.
        QObject::connect(box, &QLineEdit::textChanged, filter, [box, filter] { filter->m_shown = box->text(); });
        QObject::connect(box, &QLineEdit::textEdited, filter, [box, filter] {
            const QString before = filter->m_shown;
            const QString text = box->text();
            // The common prefix and suffix are measured; for example, "12" edited to "1ab2" gives
            // head 1, tail 1 and inserted "ab". The tail loop stops short of the prefix, so the
            // two never overlap.
            qsizetype head = 0;
            while (head < before.size() && head < text.size() && before.at(head) == text.at(head))
                ++head;
            qsizetype tail = 0;
            while (tail < before.size() - head && tail < text.size() - head &&
                   before.at(before.size() - 1 - tail) == text.at(text.size() - 1 - tail))
                ++tail;
            const QString inserted = text.mid(head, text.size() - head - tail);
            const QString accepted =
                FilterPastedText(inserted, filter->m_kind, filter->m_allowSeparator, filter->m_unitID);
            if (accepted == inserted)
                return;
            // setText doesn't emit textEdited, so this handler doesn't run again; textChanged
            // brings m_shown up to date.
            box->setText(text.left(head) + accepted + text.right(tail));
            // The caret is placed just after the part that was kept.
            box->setCursorPosition(int(head + accepted.size()));
        });
    }
    // Updated on every call, so attaching an attached box again changes its kind.
    filter->m_kind = kind;
    filter->m_allowSeparator = allowSeparator;
    SetTextBoxLinks(box, links);
}

void SetQuantityUnit(QLineEdit *box, qint16 unitID)
{
    // Does nothing for a box that was never attached.
    if (TextBoxFilter *filter = filterOf(box))
        filter->m_unitID = unitID;
}

void SetTextBoxLinks(QLineEdit *box, const TextBoxLinks &links)
{
    TextBoxFilter *filter = filterOf(box);
    // A box that was never attached ignores its links.
    if (!filter)
        return;
    filter->m_previous = links.previous;
    filter->m_next = links.next;
    filter->m_nextControl = links.nextControl;
    filter->m_nextGrid = links.nextGrid;
}

} // namespace modUI
