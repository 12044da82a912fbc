/*
 * Maintains the measurement unit master, which holds weighing units and the custom units users
 * add. Weighing units are listed first, and the first record is the lowest-numbered custom unit.
 * The definition lists the master and detail tables that refer to a unit, each with its own
 * refusal message. Weighing units are protected in several places: their two flag boxes are marked
 * as not written, modeChanged locks the name and inactive box when an existing one is modified,
 * and recordLoaded and deleteRequested keep it from being deleted. modeChanged ends by calling
 * recordLoaded, so the Delete button follows every change of mode.
 */
#include "masterdata/frmBC_MeasurementUnit.h"

#include "ui/KeyFilters.h"
#include "base/MsgBox.h"
#include "ui/ToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Builds the fixed description of the form: table, key and name columns, list and first-record
// queries, and the usages that block a delete.
MasterDataWindow::Definition definition()
{
    MasterDataWindow::Definition d;
    d.caption = QStringLiteral("計量單位");
    d.table = QStringLiteral("BC_MeasurementUnit");
    d.keyColumn = QStringLiteral("MeasurementUnitID");
    d.nameColumn = QStringLiteral("MeasurementUnitName");
    // Rows with SystemWeightUnit set sort ahead of custom units, and SortOrder decides the order
    // within each group.
    d.listStatement = QStringLiteral("SELECT MeasurementUnitName AS ListField, MeasurementUnitID ")
        + QStringLiteral("FROM [BC_MeasurementUnit] ORDER BY SystemWeightUnit DESC, SortOrder ");
    d.listBoundColumn = QStringLiteral("MeasurementUnitID");
    // Takes the lowest key among custom units only (SystemWeightUnit = 0), so a weighing unit is
    // never the first record.
    d.firstRecordStatement = QStringLiteral("SELECT MIN(") + d.keyColumn + QStringLiteral(") FROM [")
        + d.table + QStringLiteral("] WHERE (SystemWeightUnit = 0) ");
    d.closingText = QStringLiteral(" 筆紀錄）");
    const QString reason = QStringLiteral("此計量單位已使用於「%1」，不允許刪除");
    // Each entry pairs a table that refers to a unit with the document name put into the refusal
    // message.
    const struct { const char *table; const char *what; } users[] = {
        {"BF_Product", "產品主檔"},
        {"BF_Customer", "客戶主檔"},
        {"BF_Supplier", "廠商主檔"},
        {"OR_DetailCustomerQuote", "客戶報價單"},
        {"OR_DetailCustomerOrder", "客戶訂購單"},
        {"OR_DetailInStock", "廠商入庫單"},
        {"OR_DetailOutOrder", "客戶送貨單"},
        {"OR_DetailStockTaking", "庫存調整單"},
    };
    // Adds one usage per entry, matched on MeasurementUnitID, with %1 in the reason filled by that
    // entry's name, e.g. 產品主檔 for BF_Product.
    for (const auto &user : users)
        d.usedBy << MasterDataWindow::Usage{QLatin1String(user.table), d.keyColumn,
                                            reason.arg(QString::fromUtf8(user.what))};
    return d;
}

} // namespace

frmBC_MeasurementUnit::frmBC_MeasurementUnit(QWidget *parent)
    : MasterDataWindow(QStringLiteral("frmBC_MeasurementUnit"), definition(), parent)
{
    addIdentifierPanel(QStringLiteral("sspMeasurementUnitID"));
    m_name = addTextField(QStringLiteral("txtMeasurementUnitName"), QStringLiteral("單位名稱"),
                          QStringLiteral("MeasurementUnitName"), 4, modUI::KindName);
    m_sortOrder = addTextField(QStringLiteral("txtSortOrder"), QStringLiteral("排序數值"),
                               QStringLiteral("SortOrder"), 4, modUI::KindSortOrder, FieldKind::SortOrder);
    // Rounding places are offered as fixed choices from 3 down to -2.
    addListField(QStringLiteral("cmbRoundLength"), QStringLiteral("四捨五入位數"),
                 QStringLiteral("RoundLength"), {"3", "2", "1", "0", "-1", "-2"});
    m_inActive = addCheckField(QStringLiteral("sscInActive"), QStringLiteral("停用此單位"),
                               QStringLiteral("顯示設定"), QStringLiteral("InActive"));
    m_note = addTextField(QStringLiteral("txtNote"), QStringLiteral("備註"), QStringLiteral("Note"), 4);
    m_unitWeight = addCheckField(QStringLiteral("sscUnitWeight"), QStringLiteral("秤重單位"),
                                 QStringLiteral("秤重單位"), QStringLiteral("SystemWeightUnit"));
    m_systemDefault = addCheckField(QStringLiteral("sscSystemDefault"), QStringLiteral("系統預設秤重單位"),
                                    QStringLiteral("預設單位"), QStringLiteral("SystemDefaultUnit"));
    // The default unit is chosen in the system settings; units added here are custom units.
    setFieldWritten(m_unitWeight, false);
    setFieldWritten(m_systemDefault, false);
    setNameBox(m_name);
}

// Reads the on-screen box, so it reflects the loaded record; while adding it is unchecked because
// clearForAddNew clears it.
bool frmBC_MeasurementUnit::isWeighingUnit() const { return m_unitWeight->isChecked(); }

// Greys a control's caption label in step with the control; a control without a label only changes
// itself.
void frmBC_MeasurementUnit::enableWithLabel(QWidget *control, bool enabled)
{
    control->setEnabled(enabled);
    if (QLabel *label = labelOf(control))
        label->setEnabled(enabled);
}

void frmBC_MeasurementUnit::clearForAddNew()
{
    // The rounding list is not cleared, so a new unit starts with the rounding that was shown
    // before.
    clearControls({m_name, m_note, m_inActive, m_unitWeight, m_systemDefault});
    clearIdentifier();
    // Set after the clear so the default sort value of 100 is not wiped out.
    m_sortOrder->setText(QStringLiteral("100"));
}

void frmBC_MeasurementUnit::modeChanged(bool edit)
{
    // Leaving edit mode re-enables nothing here; only entering it locks controls.
    if (edit) {
        enableWithLabel(m_unitWeight, false);
        enableWithLabel(m_systemDefault, false);
        // Only an existing weighing unit locks these, so adding a unit leaves the name and
        // inactive box editable.
        const bool modifyingWeighingUnit = !isAddingNew() && isWeighingUnit();
        enableWithLabel(m_name, !modifyingWeighingUnit);
        enableWithLabel(m_inActive, !modifyingWeighingUnit);
    }
    // Refreshes the Delete button after every mode change, since it must be off while editing.
    recordLoaded();
}

void frmBC_MeasurementUnit::recordLoaded()
{
    QAction *remove = modUI::ToolBarButton(toolBar(), QStringLiteral("Delete"));
    // Delete is enabled only when not editing, at least one record exists, the shown unit is
    // custom and an identifier is shown; zero records or a blank identifier keep it disabled.
    remove->setEnabled(!isEditing() && recordCount() > 0 && !isWeighingUnit()
                       && !identifierText().trimmed().isEmpty());
}

void frmBC_MeasurementUnit::deleteRequested()
{
    // Checked again here, apart from the toolbar state, so a weighing unit is refused with a
    // message instead of being deleted.
    if (isWeighingUnit()) {
        modUI::MsgBox(QStringLiteral("此為系統秤重單位，不允許刪除"), modUI::Exclamation,
                      QStringLiteral("刪除錯誤"));
        return;
    }
    // No is the default button, and only Yes goes on to subFormDelete.
    if (modUI::MsgBox(QString(), modUI::YesNo | modUI::Question | modUI::DefaultButton2,
                      QStringLiteral("是否刪除")) == modUI::AnswerYes)
        subFormDelete();
}

bool frmBC_MeasurementUnit::FormSaveCheck()
{
    // The uniqueness query runs only after the name passes the required check, because && stops at
    // the first false.
    return checkRequired(m_name, requiredMessage(QStringLiteral("單位名稱")))
        && checkUnique(m_name, duplicateMessage(QStringLiteral("計量單位")), false);
}
