#include "reports/BillingWindow.h"

#include "base/ExceptionReport.h"
#include "base/MsgBox.h"
#include "base/Procedure.h"
#include "base/WaitPointer.h"
#include "base/modMain.h"
#include "data/SqlText.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "reports/DocumentSums.h"
#include "ui/BoxEvents.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/KeyFilters.h"
#include "ui/Panels.h"
#include "ui/Pickers.h"
#include "ui/ProgressWindow.h"
#include "ui/TextBoxBehaviour.h"
#include "units/QuantityText.h"
#include "units/modSystem_TORVO.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int Columns = 9;
constexpr int AmountCol = 8;

const QString DateExpression = QStringLiteral(
    "CAST(YEAR(H.OrderDate) AS VARCHAR) + '/' + CAST(MONTH(H.OrderDate) AS VARCHAR) + "
    "'/' + CAST(DAY(H.OrderDate) AS VARCHAR) AS 單據日期, ");

struct Column
{
    const char *header;
    int summaryTwips;
    int detailTwips;
    Qt::Alignment alignment;
};

// Columns 3 and 5 keep the names the statement gives them; 6 and 7 are named by the member.
const Column Layout[Columns] = {
    {"單據代碼", 2000, 2000, {}},
    {"單據日期", 1800, 1800, Qt::AlignCenter},
    {"產品名稱", 0, 1500, {}},
    {nullptr, 0, 0, {}},
    {"單位名稱", 0, 1200, Qt::AlignCenter},
    {nullptr, 0, 0, {}},
    {nullptr, 0, 1500, Qt::AlignRight},
    {nullptr, 0, 1700, Qt::AlignRight},
    {"小計", 2000, 2000, Qt::AlignRight},
};

// Room for every column of the wider (detail) layout, the grid's frame and its scroll bar.
int detailWidth()
{
    int twips = 0;
    for (const Column &column : Layout)
        twips += column.detailTwips;
    return FlexGrid::twipsToPixels(twips) + 40;
}

// An amount rounded as the documents show it; wide enough for a year of a busy distributor.
QString rounded(const QString &amount)
{
    return QStringLiteral("CAST(") + amount + QStringLiteral(" AS DECIMAL(18,") +
           QString::number(modMain::RoundLengthAmount) + QStringLiteral("))");
}

} // namespace

BillingWindow::BillingWindow(Definition definition, QWidget *parent)
    : ReportWindow(definition.objectName, definition.caption, parent),
      m_definition(std::move(definition))
{
    grid()->setMinimumSize(detailWidth(), 360);
    grid()->setMergeWithin(0); // a date merges over the lines of one document only
    build(createFilters());
    const bool customer = m_definition.partyType == modDB_TORVO::Customer;
    enterMovesOn(m_code, m_date1, [this, customer] {
        const QString code = m_code->text().trimmed().toUpper();
        return customer ? modDB_TORVO::IsCustomerID(code) : modDB_TORVO::IsSupplierID(code);
    });
    for (QLineEdit *box : {m_date1, m_date2})
        enterMovesOn(box, box == m_date1 ? m_date2 : nullptr, [box] {
            return modSystem_TORVO::DateFromText(box->text().trimmed()).isValid();
        });
}

QWidget *BillingWindow::createFilters()
{
    auto *filters = new QWidget(this);
    auto *rows = new QVBoxLayout(filters);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *mode = new QWidget(filters);
    auto *modeLine = new QHBoxLayout(mode);
    modeLine->setContentsMargins(0, 0, 0, 0);
    modeLine->addWidget(modUI::CreateLabelPanel(QStringLiteral("統計方式"), mode, 80));
    m_total = new QRadioButton(QStringLiteral("單據彙總"), mode);
    m_total->setObjectName(QStringLiteral("ssoQueryTotal"));
    m_total->setChecked(true);
    m_detail = new QRadioButton(QStringLiteral("單據明細"), mode);
    m_detail->setObjectName(QStringLiteral("ssoQueryDetail"));
    modeLine->addWidget(m_total);
    modeLine->addWidget(m_detail);
    modeLine->addStretch();
    rows->addWidget(createPartyRow());
    rows->addWidget(createPeriodRow());
    rows->addWidget(mode);
    return filters;
}

QWidget *BillingWindow::createPartyRow()
{
    const QLatin1String party(m_definition.party);
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(modUI::CreateLabelPanel(m_definition.partyLabel, row, 80));
    m_code = modUI::CreateEntryBox(row, QStringLiteral("txt%1ID").arg(party),
                                   m_definition.partyType == modDB_TORVO::Customer
                                       ? modMain::FixedLengthCustomerID
                                       : modMain::FixedLengthSupplierID,
                                   m_definition.keyKind);
    if (m_definition.blueCode)
        modUI::SetTextColor(m_code, Qt::blue);
    m_name = modUI::CreateValuePanel(row, 200);
    m_name->setObjectName(QStringLiteral("ssp%1Name").arg(party));
    QPushButton *pick = modUI::CreatePickButton(row, QStringLiteral("cmdSelect%1").arg(party));
    m_payment = modUI::CreateValuePanel(row, 100);
    m_payment->setObjectName(QStringLiteral("sspPaymentTypeName"));
    for (QWidget *control : {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_name),
                             static_cast<QWidget *>(pick), static_cast<QWidget *>(m_payment)})
        line->addWidget(control);
    line->addStretch();

    connect(m_code, &QLineEdit::textChanged, this, [this] { partyChanged(); });
    modUI::OnLeaving(m_code, [this] {
        m_code->setText(m_code->text().trimmed().toUpper());
        m_party = m_code->text();
        if (m_definition.checkCodeOnLeaving &&
            modUI::ValidateTextBox(m_code, m_definition.keyKind))
            modUI::SetFocusTextBox(m_code, true);
    });
    connect(pick, &QPushButton::clicked, this, [this] {
        QString code = m_code->text();
        const bool picked = m_definition.partyType == modDB_TORVO::Customer
                                ? modUI::PickCustomerID(code)
                                : modUI::PickSupplierID(code);
        if (!picked)
            return;
        m_party = code;
        m_code->setText(code);
    });
    return row;
}

QWidget *BillingWindow::createPeriodRow()
{
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(modUI::CreateLabelPanel(QStringLiteral("單據日期"), row, 80));
    auto date = [row](const QString &name) {
        return modUI::CreateEntryBox(row, name, 10, modUI::KindDate);
    };
    auto button = [row](const QString &name) { return modUI::CreatePickButton(row, name); };
    m_date1 = date(QStringLiteral("txtDate1"));
    m_date2 = date(QStringLiteral("txtDate2"));
    QPushButton *begin = button(QStringLiteral("cmdSelectDateBegin"));
    QPushButton *end = button(QStringLiteral("cmdSelectDateEnd"));
    for (QWidget *control : {static_cast<QWidget *>(m_date1), static_cast<QWidget *>(begin),
                             static_cast<QWidget *>(new QLabel(QStringLiteral("～"), row)),
                             static_cast<QWidget *>(m_date2), static_cast<QWidget *>(end)})
        line->addWidget(control);
    // Tab follows the screen: the start date and its button, then the end date and its button.
    QWidget::setTabOrder(m_date1, begin);
    QWidget::setTabOrder(begin, m_date2);
    QWidget::setTabOrder(m_date2, end);
    line->addStretch();
    modUI::OnLeaving(m_date1, [this] { fillEnd(); });
    connect(begin, &QPushButton::clicked, this, [this] {
        QString date = m_date1->text();
        if (!modUI::PickDateText(date, m_date1->text().trimmed()))
            return;
        fillStart(date);
        fillEnd();
    });
    connect(end, &QPushButton::clicked, this, [this] {
        QString date = m_date2->text();
        if (modUI::PickDateText(date, m_date2->text().trimmed()))
            m_date2->setText(date);
    });
    return row;
}

void BillingWindow::formLoad()
{
    Procedure proc(
        [this] { return modMain::ExceptionHeader(objectName() + QStringLiteral(".Form_Load")); });
    proc.step([&] {
        resetGrid(Columns, 1, 15);
        FlexInitial(false);
    });
}

void BillingWindow::partyChanged()
{
    const QString code = m_code->text().trimmed().toUpper();
    const bool customer = m_definition.partyType == modDB_TORVO::Customer;
    m_name->setText(customer ? modDB_TORVO::GetCustomerName(code)
                             : modDB_TORVO::GetSupplierName(code));
    if (!(customer ? modDB_TORVO::IsCustomerID(code) : modDB_TORVO::IsSupplierID(code))) {
        // No party, no payment type: nothing of the last one is shown or exported.
        m_paymentType = 0;
        m_payment->clear();
        return;
    }
    m_party = code;
    QString paymentName;
    m_paymentType = modDB_TORVO::GetPartnerPaymentType(m_definition.partyType, code, paymentName);
    if (m_paymentType < 0)
        m_paymentType = 0;
    m_payment->setText(paymentName);
    fillStart(QString());
    fillEnd();
}

// The start of the billing period holding the date (today when it is no date).
void BillingWindow::fillStart(const QString &baseDate)
{
    if (m_paymentType <= 0)
        return;
    const QString base = modSystem_TORVO::DateFromText(baseDate).isValid()
                             ? baseDate
                             : modDB::GetServerTime().toString(QStringLiteral("yyyy/MM/dd"));
    m_date1->setText(modSystem_TORVO::GetPeriodStartDate(m_paymentType, base));
}

// The period the rows were read for: without both dates, every date.
QString BillingWindow::periodCaption() const
{
    const bool both = modSystem_TORVO::DateFromText(m_date1->text().trimmed()).isValid() &&
                      modSystem_TORVO::DateFromText(m_date2->text().trimmed()).isValid();
    return both ? m_date1->text() + QStringLiteral(" ～ ") + m_date2->text()
                : QStringLiteral("全部日期");
}

void BillingWindow::fillEnd()
{
    m_date2->setText(m_paymentType <= 0
                         ? m_date1->text()
                         : modSystem_TORVO::GetPeriodEndDate(m_paymentType, m_date1->text()));
}

// Over every party and date the embedded engine would index Active on the fly and walk that
// index once per product, for minutes; a unary plus keeps it scanning the documents once.
QString BillingWindow::activeDocuments()
{
    return modConn::IsSqlite() ? QStringLiteral("(+H.Active = 1) ")
                               : QStringLiteral("(H.Active = 1) ");
}

QString BillingWindow::fromAndWhere() const
{
    const Definition &d = m_definition;
    QString sql = QStringLiteral("FROM [BF_Product] AS P INNER JOIN (") + d.partyTable +
                  QStringLiteral(" INNER JOIN (") +
                  QStringLiteral("[BC_MeasurementUnit] AS MU INNER JOIN (") + QStringLiteral("[") +
                  d.headTable + QStringLiteral("] AS H INNER JOIN [") + d.detailTable +
                  QStringLiteral("] AS D ") + QStringLiteral("ON H.OrderID = D.OrderID ") +
                  QStringLiteral(") ON MU.MeasurementUnitID = D.MeasurementUnitID ") +
                  QStringLiteral(") ON ") + d.partyAlias + QLatin1Char('.') + d.partyColumn +
                  QStringLiteral(" = H.") + d.partyColumn + QStringLiteral(" ") +
                  QStringLiteral(") ON P.ProductID = D.ProductID ") + QStringLiteral("WHERE ") +
                  activeDocuments();
    if (!m_party.isEmpty())
        sql += QStringLiteral("AND (H.") + d.partyColumn + QStringLiteral(" = '") +
               modDB::SqlText(m_party) + QStringLiteral("') ");
    if (modSystem_TORVO::DateFromText(m_date1->text()).isValid() &&
        modSystem_TORVO::DateFromText(m_date2->text()).isValid())
        sql += QStringLiteral("AND ") +
               period(QStringLiteral("H.OrderDate BETWEEN '") + modDB::SqlText(m_date1->text()) +
                      QStringLiteral(" 00:00:00' AND '") + modDB::SqlText(m_date2->text()) +
                      QStringLiteral(" 23:59:59'")) +
               QStringLiteral(" ");
    return sql;
}

// A period is a small part of years of documents; unless told so, the embedded engine may
// read a month's documents once for every measurement unit.
QString BillingWindow::period(const QString &condition)
{
    return modConn::IsSqlite()
               ? QStringLiteral("likelihood(") + condition + QStringLiteral(", 0.01)")
               : QLatin1Char('(') + condition + QLatin1Char(')');
}

// A line shows its own amount rounded. A document comes to the sum of its lines rounded once by
// the program, as its window and its paper round it, and a bill to the sum of its documents.
QString BillingWindow::lineAmount() const
{
    return QStringLiteral("(D.") + m_definition.amountColumn + QStringLiteral(" * D.Qty)");
}

QString BillingWindow::mainStatement(bool detail) const
{
    const QString line = lineAmount();
    const QString select =
        detail ? QStringLiteral("SELECT H.OrderID, ") + DateExpression +
                     QStringLiteral("P.ProductName, D.ProductID, ") +
                     QStringLiteral("MU.MeasurementUnitName, D.MeasurementUnitID, D.") +
                     m_definition.amountColumn + QStringLiteral(", D.Qty, ") + rounded(line) +
                     QStringLiteral(" ")
               : QStringLiteral("SELECT H.OrderID, ") + DateExpression +
                     QStringLiteral("'' AS PN, '' AS PI, ") + QStringLiteral("'', '', '', '', ") +
                     QStringLiteral("SUM(") + line + QStringLiteral(") ");
    return select + fromAndWhere() +
           (detail ? QStringLiteral("ORDER BY H.OrderID, D.ItemNo ")
                   : QStringLiteral("GROUP BY H.OrderID, H.OrderDate ") +
                         QStringLiteral("ORDER BY H.OrderID "));
}

// The summary's rows are documents: each shows its amount rounded. The bill is the sum of
// the documents, summed from their lines as they were read in detail.
void BillingWindow::writeTotals(DocumentSums &documents, bool detail)
{
    FlexGrid *flex = grid();
    if (!detail) {
        const QVector<double> &amounts = documents.documents();
        for (int row = flex->fixedRows(); row < flex->rows(); ++row)
            flex->setTextMatrix(row, AmountCol, QuantityText::plainNumber(
                                                    amounts.value(row - flex->fixedRows())));
    }
    flex->setTextMatrix(1, AmountCol, QuantityText::plainNumber(documents.bill()));
}

// Every party over more than a couple of months: tens of thousands of lines and more.
bool BillingWindow::manyDocuments() const
{
    const QDate from = modSystem_TORVO::DateFromText(m_date1->text());
    const QDate to = modSystem_TORVO::DateFromText(m_date2->text());
    return m_party.isEmpty() && (!from.isValid() || !to.isValid() || from.daysTo(to) > 62);
}

// A date box holding no real day would drop the period and bill every month; a period that
// ends before it starts would bill nothing. (Both boxes left empty, or one, bill every date.)
bool BillingWindow::periodIsValid()
{
    const QString twoLines = QLatin1String(modMain::CRLF) + QLatin1String(modMain::CRLF);
    auto refuse = [](const QString &message, QLineEdit *box) {
        modUI::MsgBox(message, modUI::Exclamation, QStringLiteral("欄位驗證"));
        modUI::SetFocusTextBox(box, true);
        return false;
    };
    for (QLineEdit *box : {m_date1, m_date2}) {
        const QString text = box->text().trimmed();
        if (text.isEmpty() || modSystem_TORVO::DateFromText(text).isValid())
            continue;
        return refuse(QStringLiteral("「單據日期：") + text + QStringLiteral("」不正確") +
                          twoLines + QStringLiteral("請輸入正確的日期，例如 2026/11/30"),
                      box);
    }
    const QDate from = modSystem_TORVO::DateFromText(m_date1->text().trimmed());
    const QDate to = modSystem_TORVO::DateFromText(m_date2->text().trimmed());
    if (from.isValid() && to.isValid() && from > to)
        return refuse(QStringLiteral("「單據日期」的迄日早於起日") + twoLines +
                          QStringLiteral("請重新輸入"),
                      m_date2);
    return true;
}

void BillingWindow::subFormRefresh()
{
    if (!periodIsValid())
        return;
    m_party = m_code->text().trimmed().toUpper(); // what the box shows, left or not
    const bool detail = m_detail->isChecked();
    const QString sql = mainStatement(detail);
    const bool manyLines = manyDocuments();
    const QPointer<QWidget> focused = keysHolder();
    Procedure proc = queryProcedure("subFormRefresh", sql);
    proc.step([&] {
        const modUI::BusyPointer busy;
        ProgressWindow progress(windowTitle(), QStringLiteral("讀取資料……"), 3,
                                manyLines ? 0 : ProgressWindow::WorthShowing,
                                ProgressWindow::Stop::ByUser);
        grid()->setRedraw(false);
        // The totals row stands between the headers and the records.
        DocumentSums documents(modMain::RoundLengthAmount);
        fillGrid(sql, Columns, 2, [&progress](int) { return progress.pulse(); },
                 [&documents, detail](const FieldValue *fields) {
                     if (detail)
                         documents.addLine(fields[0], fields[6], fields[7]);
                     else
                         documents.addDocument(fields[AmountCol]);
                 });
        progress.setLabel(QStringLiteral("計算合計……"));
        progress.advance(1);
        if (m_recordCount > 0) {
            writeTotals(documents, detail);
            progress.setLabel(QStringLiteral("整理表格……"));
            progress.advance(2);
        }
        arrangeRows(detail);
        if (progress.stopRequested()) { // part of a bill would pass for all of it
            dropRows(Columns, 2);
            arrangeRows(detail);
        }
        grid()->setRedraw(true);
        cellEntered(grid()->row());
    });
    if (manyLines)
        giveKeysBack(focused);
}

// A run that found nothing keeps the header row alone.
void BillingWindow::arrangeRows(bool detail)
{
    if (m_recordCount == 0) {
        grid()->setFixedRows(1);
        grid()->setRows(1);
    }
    FlexInitial(detail);
    grid()->paintBandsOfFive();
    if (modMain::DefaultUnitIsCatty)
        convertCattyTael();
}

// The widths follow the mode; the document and its date show once for its lines.
void BillingWindow::FlexInitial(bool detail)
{
    QList<ReportColumn> columns;
    for (int col = 0; col < Columns; ++col) {
        const Column &c = Layout[col];
        const char *header = col == 6   ? m_definition.amountHeader
                             : col == 7 ? m_definition.quantityHeader
                                        : c.header;
        columns.append({header, detail ? c.detailTwips : c.summaryTwips, c.alignment, col < 2});
    }
    writeLayout(columns);
}

// Catty lines and the totals show their quantities as catty/tael text.
void BillingWindow::convertCattyTael()
{
    for (int row = 1; row < grid()->rows(); ++row) {
        const QString qty = grid()->textMatrix(row, 7).trimmed();
        const std::optional<double> number = QuantityText::parseNumber(qty);
        const bool line = !grid()->textMatrix(row, 3).isEmpty() &&
                          grid()->textMatrix(row, 5).trimmed() == QLatin1String("5");
        if (number && (line || row == 1))
            grid()->setTextMatrix(row, 7, modSystem_TORVO::ConvertCattyToCattyTael(*number));
    }
}

void BillingWindow::cellEntered(int row)
{
    showRowCaption(row, 3, 2);
}

// The sheet is headed by the company's own title for this party and tells whose bill it is
// and for which period.
modVBA_Excel::ExportSettings BillingWindow::exportSettings() const
{
    const bool detail = m_detail->isChecked();
    QString company, phone, address;
    modDB_TORVO::GetSelfCompany(m_definition.partyType, m_party, company, phone, address);
    modVBA_Excel::ExportSettings settings;
    settings.name = exportName();
    settings.title = company;
    settings.captionLines = {exportName(), m_definition.nameCaption + QStringLiteral("：") +
                                               m_name->text(),
                             QStringLiteral("付款方式：") + m_payment->text(),
                             QStringLiteral("單據日期：") + periodCaption()};
    settings.columnMask = detail ? 471 : 259;
    settings.columnWidths = detail ? QList<double>{18, 14} : QList<double>{18, 14, 50};
    settings.textColumns = detail ? QList<int>{0, 2, 3} : QList<int>{0}; // codes and names
    if (detail)
        settings.numberColumns = {5}; // the quantity, catty/tael text where the catty rules
    return settings;
}
