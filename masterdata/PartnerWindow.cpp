/*
 * Specialises the master-data window for partner tables: it wires the name, short-name and VAT
 * boxes, adds three data combos, sets their defaults, checks them, and words the delete prompt.
 * addPartnerCombos fixes the combo order as payment type, unit, then company title, and both
 * setPartnerDefaults and checkCombos index m_combos by that order. For this reason,
 * setPartnerDefaults and checkCombos need it called first.
 */
#include "masterdata/PartnerWindow.h"

#include "base/modMain.h"
#include "data/modDB.h"

#include <QComboBox>
#include <QLineEdit>

PartnerWindow::PartnerWindow(const QString &objectName, Definition definition, QWidget *parent)
    : MasterDataWindow(objectName, std::move(definition), parent)
{
}

void PartnerWindow::setNameBoxes(QLineEdit *name, QLineEdit *shortName, QLineEdit *vat,
                                 const QString &nameLabel)
{
    m_name = name;
    m_shortName = shortName;
    m_vat = vat;
    m_nameLabel = nameLabel;
    setNameBox(name);
    // Only when adding, leaving the name box overwrites the short name with the name's first four
    // characters. For example, a six-character name keeps its first four.
    connect(name, &QLineEdit::editingFinished, this, [this] {
        if (isAddingNew())
            m_shortName->setText(m_name->text().left(4));
    });
}

void PartnerWindow::addPartnerCombos(const QString &unitLabel, const QString &unitStatement)
{
    m_combos << addComboField(QStringLiteral("cmbPaymentType"), QStringLiteral("付款方式"),
                              QStringLiteral("PaymentTypeID"),
                              QStringLiteral("SELECT PaymentTypeID, PaymentTypeName FROM [SC_PaymentType] ORDER BY SortOrder "),
                              QStringLiteral("PaymentTypeName"), QStringLiteral("PaymentTypeID"));
    m_combos << addComboField(QStringLiteral("cmbMeasurementUnit"), unitLabel, QStringLiteral("MeasurementUnitID"),
                              unitStatement, QStringLiteral("MeasurementUnitName"),
                              QStringLiteral("MeasurementUnitID"));
    m_combos << addComboField(QStringLiteral("cmbSelfCompanyTitle"), QStringLiteral("本公司抬頭"),
                              QStringLiteral("SelfCompanyTitleID"),
                              QStringLiteral("SELECT SelfCompanyID, CompanyName FROM [BF_SelfCompanyTitle] WHERE (InActive = 0) ORDER BY SelfCompanyID "),
                              QStringLiteral("CompanyName"), QStringLiteral("SelfCompanyID"));
}

void PartnerWindow::setPartnerDefaults()
{
    // Index 1 is the unit combo and index 2 is the title combo, as added by addPartnerCombos.
    setComboValue(m_combos.at(1), modMain::SystemDefaultUnitID);
    const qint32 title = modDB::GetLong(
        QStringLiteral("SELECT SelfCompanyID FROM [BF_SelfCompanyTitle] WHERE (SystemDefault = 1) "));
    // A result of zero or less leaves the title combo as it was.
    if (title > 0)
        setComboValue(m_combos.at(2), title);
}

bool PartnerWindow::checkCombos(const QStringList &messages)
{
    // messages pairs with m_combos by index and must hold at least one entry per combo. The first
    // combo that lacks a number shows its message, takes the focus and stops the check.
    for (int i = 0; i < m_combos.size(); ++i) {
        if (!comboHasNumber(m_combos.at(i))) {
            showCheckMessage(messages.at(i), m_combos.at(i));
            return false;
        }
    }
    return true;
}

QString PartnerWindow::deleteQuestion()
{
    const QString crlf = QLatin1String(modMain::CRLF);
    // The identifier is trimmed but the name and VAT texts are shown as typed.
    return QStringLiteral("是否欲刪除以下紀錄") + crlf + crlf + QStringLiteral("流水編號：")
        + identifierText().trimmed() + crlf + m_nameLabel + QStringLiteral("：") + m_name->text() + crlf
        + QStringLiteral("統一編號：") + m_vat->text();
}

QString PartnerWindow::deletedMessage(const QString &identifier, const QString &name) const
{
    // For record 12 named 甲, this gives "已刪除 [12 - 甲] ".
    return QStringLiteral("已刪除 [") + identifier + QStringLiteral(" - ") + name + QStringLiteral("] ");
}
