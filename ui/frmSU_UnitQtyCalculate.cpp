/*
 * A small window that converts a quantity and its unit price from one weighing unit to another and
 * shows the converted subtotal. The constructor builds the grid, fills both unit boxes from the
 * database and routes key presses to keyPreview. calculate reads the source unit, price and
 * quantity, looks up the transform factor between the two units, and writes the converted price,
 * quantity and subtotal into read-only panels. Catty quantities are read and written as catty/tael
 * text, with an extra row showing decimal catties.
 */
#include "ui/frmSU_UnitQtyCalculate.h"

#include "base/Procedure.h"

#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "ui/KeyFilters.h"
#include "ui/KeyPreview.h"
#include "ui/Panels.h"
#include "ui/TextBoxBehaviour.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixed width of every caption panel in the left column of the grid.
constexpr int LabelWidth = 100;

// Active weight units in display order; fillUnits uses column 0 as each item's data and column 1
// as its text.
const QString UnitsStatement = QStringLiteral("SELECT MeasurementUnitID, MeasurementUnitName "
                                              "FROM [BC_MeasurementUnit] WHERE (InActive <> 1) "
                                              "AND (SystemWeightUnit = 1) ORDER BY SortOrder ");

// A missing factor counts as 1, as it does in the stock views.
double factorBetween(qint16 from, qint16 to)
{
    const double factor = modDB::GetDouble(
        QStringLiteral("SELECT TransformFactor FROM [SC_MeasurementUnitTransform] "
                       "WHERE (FromUnitID = ") +
        QString::number(from) + QStringLiteral(") AND (ToUnitID = ") + QString::number(to) +
        QStringLiteral(") "));
    // A factor of 0 becomes 1, so calculate never divides the price by zero.
    return factor == 0 ? 1 : factor;
}

// Right-aligned input box of at most 32 characters in 12-point Arial, used for the source price
// and quantity.
QLineEdit *valueBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(32);
    box->setAlignment(Qt::AlignRight);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    box->setFont(font);
    return box;
}

QLabel *valuePanel(QWidget *parent, const char *name)
{
    QLabel *panel = modUI::CreateValuePanel(parent, 0);
    panel->setObjectName(QLatin1String(name));
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return panel;
}

} // namespace

frmSU_UnitQtyCalculate::frmSU_UnitQtyCalculate(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSU_UnitQtyCalculate"));
    setWindowTitle(QStringLiteral("單位數量轉換計算"));
    // A fixed single border: a title and a close button, no minimise, maximise or resizing.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    createControls();
    Procedure::Run(QStringLiteral("frmSU_UnitQtyCalculate.Form_Load"), [this] { fillUnits(); });
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) { return keyPreview(event); });
}

void frmSU_UnitQtyCalculate::createControls()
{
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int row = 0;
    // Puts a caption in column 0 and the value in column 1 of the current row, then moves to the
    // next row; it returns the caption so the catty rows can be shown and hidden later.
    auto add = [&](const char *panel, const QString &caption, QWidget *value) {
        QLabel *label = modUI::CreateLabelPanel(caption, this, LabelWidth);
        label->setObjectName(QLatin1String(panel));
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row++, 1);
        return label;
    };
    m_unitFrom = new QComboBox(this);
    m_unitFrom->setObjectName(QStringLiteral("cmbUnitFrom"));
    m_priceFrom = valueBox(this, "txtPriceFrom");
    modUI::AttachTextBox(m_priceFrom, modUI::KindPrice);
    m_qtyFrom = valueBox(this, "txtQtyFrom");
    modUI::AttachTextBox(m_qtyFrom, modUI::KindFree);
    m_cattyFrom = valuePanel(this, "sspQtyCathyFrom");
    m_unitTo = new QComboBox(this);
    m_unitTo->setObjectName(QStringLiteral("cmbUnitTo"));
    m_priceTo = valuePanel(this, "sspPriceTo");
    m_qtyTo = valuePanel(this, "sspQtyTo");
    m_cattyTo = valuePanel(this, "sspQtyCathyTo");
    m_amountTo = valuePanel(this, "sspAmountTo");

    add("SSPanel1", QStringLiteral("原始單位"), m_unitFrom);
    add("SSPanel5", QStringLiteral("原始單價"), m_priceFrom);
    add("SSPanel3", QStringLiteral("原始數量"), m_qtyFrom);
    m_cattyFromLabel = add("sspQtyCathyFromLabel", QStringLiteral("台斤數量"), m_cattyFrom);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 2);
    add("SSPanel9", QStringLiteral("轉換後單位"), m_unitTo);
    add("SSPanel4", QStringLiteral("轉換後單價"), m_priceTo);
    add("SSPanel7", QStringLiteral("轉換後數量"), m_qtyTo);
    m_cattyToLabel = add("sspQtyCathyToLabel", QStringLiteral("台斤數量"), m_cattyTo);
    add("SSPanel2", QStringLiteral("轉換後小計"), m_amountTo);

    auto *calculateButton = new QPushButton(QStringLiteral("計算(F5)"), this);
    calculateButton->setObjectName(QStringLiteral("cmdCalculate"));
    auto *exit = new QPushButton(QStringLiteral("離開(Esc)"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    connect(calculateButton, &QPushButton::clicked, this, &frmSU_UnitQtyCalculate::calculate);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(calculateButton);
    buttons->addWidget(exit);
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 220);
    // Both catty rows start hidden; calculate shows each one only when its side's unit is the
    // catty.
    for (QWidget *hidden :
         {static_cast<QWidget *>(m_cattyFromLabel), static_cast<QWidget *>(m_cattyFrom),
          static_cast<QWidget *>(m_cattyToLabel), static_cast<QWidget *>(m_cattyTo)})
        hidden->hide();
}

// The active weighing units in both boxes, the catty chosen; one of everything to start.
void frmSU_UnitQtyCalculate::fillUnits()
{
    // With no connection both boxes stay empty, and unitOf in calculate then reads unit 0.
    if (modConn::OpenConnection()) {
        Recordset rs;
        rs.open(UnitsStatement, modConn::SharedConnection());
        for (; !rs.eof(); rs.moveNext())
            for (QComboBox *combo : {m_unitFrom, m_unitTo})
                combo->addItem(modDB::NullToString(rs.value(1)), modDB::NullToString(rs.value(0)));
        rs.close();
        modConn::CloseConnection();
    }
    for (QComboBox *combo : {m_unitFrom, m_unitTo})
        combo->setCurrentIndex(combo->findData(QString::number(modSystem_TORVO::CattyUnitID)));
    m_priceFrom->setText(QStringLiteral("1"));
    m_qtyFrom->setText(QStringLiteral("1"));
}

void frmSU_UnitQtyCalculate::calculate()
{
    // Turns an item's data, the unit ID as text, back into a number; an empty box gives 0.
    const auto unitOf = [](const QComboBox *combo) {
        return qint16(qRound(combo->currentData().toString().toDouble()));
    };
    const qint16 from = unitOf(m_unitFrom);
    const qint16 to = unitOf(m_unitTo);
    const bool cattyFrom = from == modSystem_TORVO::CattyUnitID;
    double qty = 0;
    // A catty quantity is catty/tael text, e.g. "2/8" with a "/" separator reads as 2.5 catties;
    // text that isn't catty/tael text counts as 0 but stays in the box.
    if (cattyFrom) {
        qty = modSystem_TORVO::ConvertCattyTaelToCatty(m_qtyFrom->text()).value_or(0);
        m_cattyFrom->setText(QuantityText::plainNumber(qty));
    } else if (const std::optional<double> number =
                   QuantityText::parseNumber(m_qtyFrom->text().trimmed())) {
        qty = *number;
    } else {
        // Other units take a plain number only; anything else is replaced by 0, and the quantity
        // is 0.
        m_qtyFrom->setText(QStringLiteral("0"));
    }
    m_cattyFromLabel->setVisible(cattyFrom);
    m_cattyFrom->setVisible(cattyFrom);

    const double factor = factorBetween(from, to);
    // Example: factor 0.6 and quantity 10 give 6; a price of 50 becomes 50 / 0.6 = 83.333… per new
    // unit, and the subtotal is 6 × 83.333… = 500, written with thousands separators.
    const double converted = factor * qty;
    // When the price isn't a plain number, the price and subtotal panels keep their previous text.
    if (const std::optional<double> price =
            QuantityText::parseNumber(m_priceFrom->text().trimmed())) {
        const double priceTo = *price / factor;
        m_priceTo->setText(QuantityText::plainNumber(priceTo));
        m_amountTo->setText(QuantityText::groupedWhole(converted * priceTo));
    }
    const bool cattyTo = to == modSystem_TORVO::CattyUnitID;
    // A catty result goes into the quantity panel as catty/tael text and into the catty panel as
    // decimal catties; the catty panel is cleared for other units.
    m_qtyTo->setText(cattyTo ? modSystem_TORVO::ConvertCattyToCattyTael(converted)
                             : QuantityText::plainNumber(converted));
    m_cattyTo->setText(cattyTo ? QuantityText::plainNumber(converted) : QString());
    m_cattyToLabel->setVisible(cattyTo);
    m_cattyTo->setVisible(cattyTo);
}

bool frmSU_UnitQtyCalculate::keyPreview(QKeyEvent *event)
{
    // Returns true only for F5, which recalculates, and Esc, which closes the window; every other
    // key gives false.
    if (event->key() == Qt::Key_F5)
        calculate();
    else if (event->key() == Qt::Key_Escape)
        close();
    else
        return false;
    return true;
}
