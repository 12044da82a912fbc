/*
 * Connects a supplier code box, its picker button and its name label through three handlers that
 * run independently: leaving the box, any change of its text, and a click on the button.
 */
#include "ui/SupplierBox.h"

#include "data/modDB_TORVO.h"
#include "ui/BoxEvents.h"
#include "ui/KeyFilters.h"
#include "ui/Pickers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace modUI {

void AttachSupplierBox(QLineEdit *box, QPushButton *pick, QLabel *name,
                       std::function<bool()> checking,
                       std::function<void(const QString &code)> picked)
{
    OnLeaving(box, [box, checking = std::move(checking)] {
        if (!checking())
            return;
        // The code is trimmed and uppercased before it is checked; setText also fires textChanged,
        // so the name label follows the tidied code.
        box->setText(box->text().trimmed().toUpper());
        ValidateTextBox(box, KindSupplierCode);
    });
    QObject::connect(box, &QLineEdit::textChanged, name, [name](const QString &code) {
        name->setText(modDB_TORVO::GetSupplierName(code.trimmed().toUpper()));
    });
    QObject::connect(pick, &QPushButton::clicked, box, [box, picked = std::move(picked)] {
        // The picked code goes only to picked(); putting it into the box is left to the caller.
        QString code = box->text();
        if (PickSupplierID(code))
            picked(code);
    });
}

} // namespace modUI
