/*
 * Prints barcode labels for an order's lines. Open keeps a single window and places it in the
 * caller's MDI workspace or as a tool window. PrintByInStock fills the grid with the order's
 * active, barcode-marked lines, pairs each row with a quantity text, gives each row one label and
 * shows the window. The user sets per-row counts through the spin box, which follows the current
 * row, and sets the label size and arrangement. OK expands the rows into a LabelSheet, checks that
 * it fits on A4 and drops codes Code128 can't carry exactly, then saves the layout and previews.
 */
#include "documents/frmAP_BarcodePrint.h"

#include "data/Recordset.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "print/Code128.h"
#include "print/ReportPreview.h"
#include "ui/FlexGrid.h"
#include "base/MsgBox.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The selected columns come in the order Code, Name, Qty, so the grid columns match Col after
// fillFromRecordset.
QString listStatement(const QString &orderID)
{
    return QStringLiteral("SELECT D.ProductID AS 產品代碼, P.ProductName AS 產品名稱, "
                          "D.Qty AS 數量  ")
        + QStringLiteral("FROM [BF_Product] AS P INNER JOIN [OR_DetailCustomerOrder] AS D ")
        + QStringLiteral("ON P.ProductID = D.ProductID ")
        + QStringLiteral("WHERE (D.OrderID = '") + modDB::SqlText(orderID)
        + QStringLiteral("') AND (D.ItemActive = 1) AND (P.IsPrintBarCode = 1) ");
}

// The same lines with their quantity as text in the line's unit, for the labels.
QString quantityStatement(const QString &orderID)
{
    // Uses the same filters as listStatement so that it reads the same lines. The RIGHT JOIN keeps
    // lines without a unit row, and ISNULL then leaves a trailing space, which is trimmed when the
    // texts are matched.
    return QStringLiteral("SELECT D.ProductID, D.Qty, "
                          "dbo.GetFinalQty(D.Qty, D.MeasurementUnitID) + ' ' + "
                          "ISNULL(MU.MeasurementUnitName, '') AS QtyText ")
        + QStringLiteral("FROM [BC_MeasurementUnit] AS MU RIGHT JOIN ([BF_Product] AS P "
                         "INNER JOIN [OR_DetailCustomerOrder] AS D ")
        + QStringLiteral("ON P.ProductID = D.ProductID) ")
        + QStringLiteral("ON MU.MeasurementUnitID = D.MeasurementUnitID ")
        + QStringLiteral("WHERE (D.OrderID = '") + modDB::SqlText(orderID)
        + QStringLiteral("') AND (D.ItemActive = 1) AND (P.IsPrintBarCode = 1) ");
}

// The first three values index the columns the list query returns; Count is the column
// PrintByInStock adds after them.
enum Col { Code, Name, Qty, Count };

QSpinBox *spinBox(QWidget *parent, const char *name, int low, int high)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    box->setFixedWidth(90);
    return box;
}

// Label sizes are limited to 20–200 mm in steps of a tenth.
QDoubleSpinBox *millimetres(QWidget *parent, const char *name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(20, 200);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" 公厘"));
    box->setFixedWidth(110);
    return box;
}

// The codes of labels whose barcode a scanner wouldn't read back as printed, each once.
QStringList uncarriedCodes(const LabelSheet &sheet)
{
    QStringList codes;
    // The contains check lists a code once even when several labels carry it, for example a row
    // with a count of 3.
    for (const LabelSheet::Label &label : sheet.labels)
        if (!modPrint::Code128CarriesExactly(label.code) && !codes.contains(label.code))
            codes << label.code;
    return codes;
}

// Names the codes left out of the sheet; true when the labels left are to be printed.
bool restPrinted(const QStringList &codes, bool nothingLeft)
{
    // Builds the prompt listing the refused codes, joined by the ideographic comma.
    const QString prompt =
        QStringLiteral("下列產品代碼含有條碼無法正確表示的字元（條碼只能使用半形英文字母、數字"
                       "與符號），不會列印成條碼標籤：\n")
        + codes.join(QStringLiteral("、")) + QStringLiteral("\n\n");
    const QString title = QStringLiteral("條碼列印");
    // With nothing left to print, the user only gets a warning, and false stops the print.
    if (nothingLeft) {
        modUI::MsgBox(prompt + QStringLiteral("沒有其他要列印的條碼標籤"), modUI::Exclamation,
                      title);
        return false;
    }
    // Only OK returns true; Cancel or closing the box stops the print.
    return modUI::MsgBox(prompt + QStringLiteral("按「確定」列印其餘的標籤，按「取消」不列印"),
                         modUI::OKCancel | modUI::Exclamation, title)
        == modUI::AnswerOK;
}

} // namespace

// WA_DeleteOnClose destroys the window on close, which clears Open's QPointer so the next Open
// builds a fresh one.
frmAP_BarcodePrint::frmAP_BarcodePrint(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAP_BarcodePrint"));
    setWindowTitle(QStringLiteral("條碼列印"));
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    createLayout();
    connectSignals();
    setFixedSize(560, 460);
}

void frmAP_BarcodePrint::createControls()
{
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("flxMain"));
    m_grid->setFixedRows(1);
    // A count of 0 is allowed and gives that row no labels.
    m_count = spinBox(this, "spnLabelCount", 0, 999);
    m_count->setToolTip(QStringLiteral("目前品項要列印的標籤張數"));
    m_width = millimetres(this, "txtLabelWidth");
    m_height = millimetres(this, "txtLabelHeight");
    m_across = spinBox(this, "spnLabelsAcross", 1, 10);
    m_down = spinBox(this, "spnLabelsDown", 1, 20);
    // The size and arrangement start from the stored layout, which cmdOK_Click saves again before
    // each preview.
    const modPrint::LabelLayout layout = modPrint::GetLabelLayout();
    m_width->setValue(layout.widthMm);
    m_height->setValue(layout.heightMm);
    m_across->setValue(layout.across);
    m_down->setValue(layout.down);
    m_ok = new QPushButton(QStringLiteral("確定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
}

void frmAP_BarcodePrint::createLayout()
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("標籤張數"), m_count);
    auto *size = new QHBoxLayout;
    size->setSizeConstraint(QLayout::SetFixedSize);
    size->addWidget(m_width);
    size->addWidget(new QLabel(QStringLiteral("×"), this));
    size->addWidget(m_height);
    form->addRow(QStringLiteral("標籤寬×高"), size);
    auto *sheet = new QHBoxLayout;
    sheet->setSizeConstraint(QLayout::SetFixedSize);
    sheet->addWidget(m_across);
    sheet->addWidget(new QLabel(QStringLiteral("欄 ×"), this));
    sheet->addWidget(m_down);
    sheet->addWidget(new QLabel(QStringLiteral("列（每張A4）"), this));
    form->addRow(QStringLiteral("標籤排列"), sheet);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_grid, 1);
    root->addLayout(form);
    root->addLayout(buttons);
}

void frmAP_BarcodePrint::connectSignals()
{
    connect(m_grid, &FlexGrid::cellEntered, this, [this](int row, int) { rowEntered(row); });
    connect(m_count, &QSpinBox::valueChanged, this, [this](int count) {
        const int row = m_grid->row();
        // The range check keeps a change made while the cursor is on the header row, or off the
        // grid, from writing into it.
        if (row >= m_grid->fixedRows() && row < m_grid->rows())
            m_grid->setTextMatrix(row, Count, QString::number(count));
    });
    connect(m_ok, &QPushButton::clicked, this, &frmAP_BarcodePrint::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

// Expects a window from Open. When no connection opens, the grid keeps no lines but still gets its
// count column and headers.
void frmAP_BarcodePrint::PrintByInStock(const QString &orderID)
{
    if (modConn::OpenConnection()) {
        const modConn::ConnectionRelease release;
        Recordset rs;
        rs.open(listStatement(orderID), modConn::SharedConnection());
        m_grid->fillFromRecordset(rs);
        rs.close();
        // Must run after the grid is filled, because it matches the quantity texts to the grid
        // rows.
        loadQuantityTexts(orderID);
    }
    // Adds the count column after the three the query filled.
    m_grid->setCols(Count + 1);
    m_grid->setTextMatrix(0, Count, QStringLiteral("張數"));
    m_grid->setColWidth(Code, 1400);
    m_grid->setColWidth(Name, 2600);
    m_grid->setColWidth(Qty, 1100);
    m_grid->setColWidth(Count, 900);
    m_grid->setColAlignment(Qty, Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setColAlignment(Count, Qt::AlignRight | Qt::AlignVCenter);
    for (int row = m_grid->fixedRows(); row < m_grid->rows(); ++row)
        m_grid->setTextMatrix(row, Count, QStringLiteral("1"));
    // Selects the first line. With no lines, -1 disables the count spin box.
    rowEntered(m_grid->rows() > m_grid->fixedRows() ? m_grid->fixedRows() : -1);
    // Inside an MDI workspace, the frame is shown and made active so the window comes to the front
    // there.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        frame->show();
        frame->mdiArea()->setActiveSubWindow(frame);
    }
    show();
    raise();
    activateWindow();
}

// Stores one quantity text per grid line, in row order, so that row r takes index r minus
// fixedRows.
void frmAP_BarcodePrint::loadQuantityTexts(const QString &orderID)
{
    Recordset rs;
    rs.open(quantityStatement(orderID), modConn::SharedConnection());
    struct Line
    {
        QString code;
        double qty;
        QString text;
    };
    QList<Line> lines;
    for (; !rs.eof(); rs.moveNext())
        lines.append({rs.value(0).toString(), rs.value(1).toDouble(), rs.value(2).toString()});
    // Each grid row takes a line of the same product and quantity.
    m_quantityTexts.clear();
    // If no line matches, the row keeps the grid's plain quantity as its text.
    for (int row = m_grid->fixedRows(); row < m_grid->rows(); ++row) {
        const QString code = m_grid->textMatrix(row, Code);
        const double qty = m_grid->textMatrix(row, Qty).toDouble();
        QString text = m_grid->textMatrix(row, Qty);
        for (int i = 0; i < lines.size(); ++i) {
            // Adding 1 lets qFuzzyCompare handle a quantity of 0, which it can't compare directly.
            if (lines.at(i).code == code && qFuzzyCompare(1 + lines.at(i).qty, 1 + qty)) {
                // takeAt removes the matched line, so two rows of the same product and quantity
                // take the first and second texts in turn.
                text = lines.takeAt(i).text.trimmed();
                break;
            }
        }
        m_quantityTexts << text;
    }
}

void frmAP_BarcodePrint::rowEntered(int row)
{
    const bool onLine = row >= m_grid->fixedRows() && row < m_grid->rows();
    m_count->setEnabled(onLine);
    if (!onLine)
        return;
    // The blocker keeps the valueChanged handler from writing the loaded value back into the
    // grid's current row.
    const QSignalBlocker quiet(m_count);
    m_count->setValue(m_grid->textMatrix(row, Count).toInt());
}

modPrint::LabelLayout frmAP_BarcodePrint::chosenLayout() const
{
    return {m_width->value(), m_height->value(), m_across->value(), m_down->value()};
}

// Each row becomes Count copies of its label: a count of 3 gives three labels, and 0 or a
// non-numeric count gives none. value() yields an empty text for a row that has no stored quantity
// text.
LabelSheet frmAP_BarcodePrint::labelSheet() const
{
    LabelSheet sheet;
    sheet.layout = chosenLayout();
    sheet.paperOffsetMm = modPrint::LabelPaperOffset();
    for (int row = m_grid->fixedRows(); row < m_grid->rows(); ++row) {
        const LabelSheet::Label label{m_grid->textMatrix(row, Code),
                                      m_grid->textMatrix(row, Name),
                                      m_quantityTexts.value(row - m_grid->fixedRows())};
        for (int n = m_grid->textMatrix(row, Count).toInt(); n > 0; --n)
            sheet.labels << label;
    }
    return sheet;
}

void frmAP_BarcodePrint::cmdOK_Click()
{
    LabelSheet sheet = labelSheet();
    if (sheet.labels.isEmpty()) {
        modUI::MsgBox(QStringLiteral("沒有要列印的條碼標籤"), modUI::Exclamation,
                      QStringLiteral("條碼列印"));
        return;
    }
    // A sheet that can't hold one row or column of labels would print blank.
    const modPrint::LabelLayout &layout = sheet.layout;
    // For example, labels 70 mm wide at 3 across use exactly 210 mm and pass, while 4 across needs
    // 280 mm and are refused.
    if (layout.widthMm * layout.across > 210 || layout.heightMm * layout.down > 297) {
        modUI::MsgBox(QStringLiteral("標籤的尺寸與每頁張數超出A4紙張（210 × 297 公厘），請重新設定"),
                      modUI::Exclamation, QStringLiteral("條碼列印"));
        return;
    }
    // The labels with refused codes are removed before asking, so restPrinted learns whether
    // anything is left.
    const QStringList refused = uncarriedCodes(sheet);
    if (!refused.isEmpty()) {
        sheet.labels.removeIf(
            [&](const LabelSheet::Label &label) { return refused.contains(label.code); });
        if (!restPrinted(refused, sheet.labels.isEmpty()))
            return;
    }
    // The layout is saved only when a preview follows.
    modPrint::SaveLabelLayout(sheet.layout);
    modPrint::ShowPreview(sheet, this);
}

// A window that is already open is returned as it is, without reloading its lines.
frmAP_BarcodePrint *frmAP_BarcodePrint::Open(QWidget *from)
{
    static QPointer<frmAP_BarcodePrint> window;
    if (window)
        return window;
    QMdiArea *workspace = nullptr;
    // Walks up from the caller to the nearest MDI subwindow to find the workspace the new window
    // joins.
    for (QWidget *w = from; w && !workspace; w = w->parentWidget())
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w))
            workspace = frame->mdiArea();
    window = new frmAP_BarcodePrint;
    if (workspace) {
        QMdiSubWindow *frame = workspace->addSubWindow(
            window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        frame->setObjectName(QStringLiteral("frmAP_BarcodePrint_Frame"));
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // Closing the frame when the window is destroyed keeps an empty frame from staying in the
        // workspace.
        connect(window, &QObject::destroyed, frame, &QWidget::close);
    } else {
        // With no workspace, the window becomes a tool window over the caller's top-level window,
        // or a top-level window of its own when there is no caller.
        window->setParent(from ? from->window() : nullptr, Qt::Tool);
    }
    return window;
}
