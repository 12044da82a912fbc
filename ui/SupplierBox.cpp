#include "ui/SupplierBox.h"

#include "data/modDB_TORVO.h"
#include "ui/KeyFilters.h"
#include "ui/Pickers.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace modUI {
namespace {

class LeavingFilter : public QObject
{
public:
    LeavingFilter(QLineEdit *box, std::function<bool()> checking)
        : QObject(box), m_box(box), m_checking(std::move(checking))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || !m_checking())
            return false;
        // A message box or picker taking the focus is no leaving.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        m_box->setText(m_box->text().trimmed().toUpper());
        ValidateTextBox(m_box, KindSupplierCode);
        return false;
    }

private:
    QLineEdit *m_box;
    std::function<bool()> m_checking;
};

} // namespace

void AttachSupplierBox(QLineEdit *box, QPushButton *pick, QLabel *name,
                       std::function<bool()> checking,
                       std::function<void(const QString &code)> picked)
{
    box->installEventFilter(new LeavingFilter(box, std::move(checking)));
    QObject::connect(box, &QLineEdit::textChanged, name, [name](const QString &code) {
        name->setText(modDB_TORVO::GetSupplierName(code.trimmed().toUpper()));
    });
    QObject::connect(pick, &QPushButton::clicked, box, [box, picked = std::move(picked)] {
        QString code = box->text();
        if (PickSupplierID(code))
            picked(code);
    });
}

} // namespace modUI
