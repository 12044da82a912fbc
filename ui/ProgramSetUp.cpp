/*
 * Sets up, once at start-up, what every window shares: the Taiwan Chinese default locale, Qt's
 * translation, the window icon, readable disabled fields, and an application-wide filter that
 * gives the activation back to the window under a closing modal dialog. The filter records the
 * owner of each modal dialog when it shows and reactivates that owner when the dialog hides.
 */
#include "ui/ProgramSetUp.h"

#include "ui/KeyPreview.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <QDialog>
#include <QHash>
#include <QLocale>
#include <QPalette>
#include <QPointer>

namespace modUI {
namespace {

// Owners are held as QPointer, so an owner destroyed while its dialog was open reads as null at
// Hide and is skipped.
class FocusReturnFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // As an application filter this sees every event of every object; it always returns false,
        // so no event is ever consumed.
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        if (event->type() == QEvent::Show) {
            // Non-modal dialogs get no entry, so at their Hide take() yields a null pointer and
            // nothing is activated.
            if (dialog->isModal())
                m_owners.insert(dialog, ownerOf(dialog));
            return false;
        }
        // take() removes the entry, so the hash holds only dialogs that are showing now.
        const QPointer<QWidget> owner = m_owners.take(dialog);
        if (owner && owner->isVisible() && owner->isEnabled()) {
            QApplication::setActiveWindow(owner);
            owner->activateWindow();
        }
        return false;
    }

private:
    static QWidget *ownerOf(QDialog *dialog)
    {
        // At Show the active window is normally the one the dialog opened over; if the dialog has
        // already become active, its parent's top-level window is used instead.
        QWidget *active = QApplication::activeWindow();
        if (active && active != dialog)
            return active;
        return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    }

    QHash<QObject *, QPointer<QWidget>> m_owners;
};

void applyReadableLockedFields()
{
    for (const char *field : {"QLineEdit", "QComboBox", "QCheckBox", "QAbstractSpinBox", "QPlainTextEdit",
                              "QTextEdit"}) {
        QPalette palette = QApplication::palette(field);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
        QApplication::setPalette(palette, field);
    }
}

} // namespace

// Qt's own texts in Chinese: the copy carried inside the program, else the system's.
static void installQtTranslation(QApplication &app)
{
    // The translator is parented to the application, so it is freed with it; when neither load
    // succeeds it is deleted at once.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/translations/qtbase_zh_TW.qm")) ||
        translator->load(QStringLiteral("qtbase_zh_TW"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void ApplyProgramSetUp(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    installQtTranslation(app);
    app.setWindowIcon(QIcon(QStringLiteral(":/app/verdalo.png")));
    applyReadableLockedFields();
    app.installEventFilter(new FocusReturnFilter(&app));
    InstallProgramKeys();
}

} // namespace modUI
