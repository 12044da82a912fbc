/*
 * The base of the query windows. The constructor wires the grid's cell and mouse signals and the
 * window's key preview. build then lays out the toolbar, the filters and the grid, and must run
 * before the window is shown. On its first show the window calls the subclass's formLoad once,
 * then puts the focus in the first filter box. A run goes through runReport, which calls
 * subFormRefresh. That normally fills the grid through fillGrid, and fillGrid counts the run in
 * m_runs; runReport uses that count to decide when to keep the export's settings. Header clicks
 * sort the grid, also re-sorting catty/tael columns by quantity, and exports use the settings of
 * the last run.
 */
#include "reports/ReportWindow.h"

#include "base/ExceptionReport.h"
#include "base/WaitPointer.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "reports/GridQuantities.h"
#include "ui/BoxEvents.h"
#include "ui/ChildWindow.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/GridSort.h"
#include "ui/KeyFilters.h"
#include "ui/KeyPreview.h"
#include "ui/Panels.h"
#include "ui/ProgressWindow.h"
#include "ui/SupplierBox.h"
#include "ui/TextBoxBehaviour.h"
#include "ui/ToolBar.h"
#include "units/QuantityText.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

ReportWindow::ReportWindow(const QString &objectName, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // The export name starts as the caption, and row captions are later built on it.
    m_exportName = caption;
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("flxMain"));
    m_grid->setTabKeyNavigation(false); // Tab goes on to the filters and buttons
    // Only the row is passed on; the column is ignored.
    connect(m_grid, &FlexGrid::cellEntered, this, [this](int row, int) { cellEntered(row); });
    connect(m_grid, &FlexGrid::mouseUp, this, &ReportWindow::headerClicked);
    modUI::InstallKeyPreview(this, [this](QKeyEvent *event) { return keyPreview(event); });
}

void ReportWindow::build(QWidget *filters)
{
    m_toolBar = modUI::CreateToolBar(this, QStringLiteral("tlbMain"),
                                     {{QStringLiteral("Refresh"), QStringLiteral("　查詢　"),
                                       QStringLiteral("依據篩選條件查詢此報表（快速鍵：F5）")},
                                      {QStringLiteral("Export"), QStringLiteral("匯出"),
                                       QStringLiteral("匯出目前的資料至Excel")},
                                      {QStringLiteral("Print"), QStringLiteral("列印"), QString()},
                                      {QStringLiteral("Quit"), QStringLiteral("離開"),
                                       QStringLiteral("離開此表單（快速鍵：ESC）")}},
                                     [this](const QString &key) { toolBarClicked(key); });
    // The Print button exists but is hidden and disabled, so it cannot be triggered.
    QAction *print = modUI::ToolBarButton(m_toolBar, QStringLiteral("Print"));
    print->setVisible(false);
    print->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    if (filters)
        layout->addWidget(filters);
    // The grid's stretch of 1 gives it all the height the toolbar and filters leave.
    layout->addWidget(m_grid, 1);
    m_filters = filters;
}

// Enter in a box whose entry is complete goes on to the next box, or from the last one runs
// the report; otherwise the box's own Enter (a picker, the calendar) is left to it.
void ReportWindow::enterMovesOn(QLineEdit *box, QLineEdit *next, std::function<bool()> complete)
{
    modUI::OnEnter(box, [this, next, complete = std::move(complete)] {
        // Returning false leaves Enter to the box's own handler.
        if (!complete())
            return false;
        if (next)
            modUI::SetFocusTextBox(next, true);
        else
            runReport();
        return true;
    });
}

// The window opens with the keys in its first filter box, else in the grid.
void ReportWindow::focusFirstEntry()
{
    const QList<QLineEdit *> boxes =
        m_filters ? m_filters->findChildren<QLineEdit *>() : QList<QLineEdit *>();
    for (QLineEdit *box : boxes)
        if (box->isVisibleTo(this) && box->isEnabled()) {
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    m_grid->setFocus(Qt::OtherFocusReason);
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // showEvent comes again on later shows, such as a restore; m_loaded limits formLoad to the
    // first one.
    if (m_loaded)
        return;
    m_loaded = true;
    modUI::SetChildFrame(this);
    formLoad();
    focusFirstEntry();
}

void ReportWindow::showRowCaption(int row, int codeCol, int nameCol)
{
    // Until a report has run, the caption is left as it was.
    if (!m_ran)
        return;
    // A run that found nothing names no row, and counts what the grid holds.
    const bool dataRow = row >= m_grid->fixedRows() && row < m_grid->rows();
    // Example: export name X, code A01, name Y and 12 records give "X：A01 - Y（共 12 筆紀錄）"; without
    // a data row the result is "X： - （共 0 筆紀錄）".
    setWindowTitle(m_exportName + QStringLiteral("：") +
                   (dataRow ? m_grid->textMatrix(row, codeCol) : QString()) +
                   QStringLiteral(" - ") +
                   (dataRow ? m_grid->textMatrix(row, nameCol) : QString()) +
                   QStringLiteral("（共 ") + QString::number(m_recordCount) +
                   QStringLiteral(" 筆紀錄）"));
}

void ReportWindow::headerClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row,
                                 int col)
{
    // Only clicks on header row 0 of a sortable column sort.
    if (row != 0 || !sortable(col))
        return;
    const modUI::BusyPointer busy; // a year of lines takes a moment
    // Millions of lines: the progress shows until the sorted lines are drawn.
    const ProgressWindow progress(windowTitle(), QStringLiteral("排序……"), m_grid->rows(),
                                  FlexGrid::LongSortRows);
    // GridMouseUP takes pixel coordinates, so the centre of the clicked header cell is passed.
    const QPoint at = m_grid->cellRect(row, col).center();
    modUI::GridMouseUP(this, m_grid, button, modifiers, at.x(), at.y());
    // The direction is read from the header text after the sort: a header ending in ▽ means
    // descending.
    if (GridQuantities::holdsCattyTael(m_grid, col))
        GridQuantities::sortByQuantity(
            m_grid, col, m_grid->textMatrix(0, col).endsWith(QStringLiteral("▽")));
    m_grid->paintBandsOfFive();
    // The caption follows whichever row is current after the rows have moved.
    cellEntered(m_grid->row());
}

// What an export says of its rows is taken when they are read: boxes typed over since then
// describe no run.
void ReportWindow::runReport()
{
    // A run refused by its checks never reaches fillGrid, so m_runs stays the same and the
    // previous export settings remain.
    const int runs = m_runs;
    subFormRefresh();
    if (m_runs != runs) // a run its checks refused leaves the rows, and their words, as they were
        m_ranExport = exportSettings();
}

void ReportWindow::subConverExcel()
{
    // The focus is taken before the wait state disables the window.
    const QPointer<QWidget> focused = keysHolder();
    modUI::SetWaitState(this, true);
    // Uses the settings of the last run, or the current ones if nothing has run yet.
    modVBA_Excel::subConverExcel(m_grid, m_ranExport ? *m_ranExport : exportSettings());
    modUI::SetWaitState(this, false);
    giveKeysBack(focused); // disabling the window took the focus away
}

// F5 and Esc answer again without a click.
QPointer<QWidget> ReportWindow::keysHolder() const
{
    QWidget *focused = QApplication::focusWidget();
    // A focus outside this window, or no focus at all, falls back to the grid.
    return isAncestorOf(focused) ? focused : m_grid;
}

void ReportWindow::giveKeysBack(const QPointer<QWidget> &focused)
{
    // Inside an MDI area, the frame is made the active subwindow before the focus is set.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
    activateWindow();
    // The pointer is null if the widget was destroyed meanwhile, and the grid takes the keys
    // instead.
    QWidget *target = focused ? focused.data() : m_grid;
    target->setFocus(Qt::OtherFocusReason);
}

void ReportWindow::toolBarClicked(const QString &key)
{
    if (key == QLatin1String("Refresh"))
        runReport();
    else if (key == QLatin1String("Export"))
        subConverExcel();
    else if (key == QLatin1String("Quit")) {
        modUI::CloseChildWindow(this);
    }
}

bool ReportWindow::keyPreview(QKeyEvent *event)
{
    // Esc takes the same path as the Quit button. A handled key returns true so it goes no
    // further.
    if (event->key() == Qt::Key_Escape)
        toolBarClicked(QStringLiteral("Quit"));
    else if (event->key() == Qt::Key_F5)
        runReport();
    else if (event->key() == Qt::Key_E && event->modifiers() == Qt::ControlModifier)
        subConverExcel(); // the export without the mouse
    else
        return false;
    return true;
}

void ReportWindow::FlexRefreshSubTotal(const QString &sql, int rowIndex,
                                       std::initializer_list<int> fields, bool catty)
{
    // The statement, flag and row are captured by value for the failure report.
    Procedure proc([=, this] {
        return modMain::ExceptionHeader(objectName() + QStringLiteral(".FlexRefreshSubTotal")) +
               modMain::ExceptionLine(QStringLiteral("SelectCommandText："), sql) +
               modMain::ExceptionLine(QStringLiteral("bolCattyTael："),
                                      catty ? QStringLiteral("True") : QStringLiteral("False")) +
               modMain::ExceptionLine(QStringLiteral("RowIndex："), QString::number(rowIndex));
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    proc.step([&] {
        // Nothing is read for an empty statement, a grid with no data rows, or a grid of exactly
        // two rows.
        if (sql.isEmpty() || m_grid->rows() == m_grid->fixedRows() || m_grid->rows() == 2)
            return;
        if (!modConn::OpenConnection())
            return;
        Recordset rs;
        rs.open(sql, modConn::SharedConnection());
        // Only the first result row is used. Each field number is both the record's column and the
        // grid column, and fields beyond the grid's columns are skipped.
        if (!rs.eof())
            for (int field : fields)
                if (field < m_grid->cols())
                    m_grid->setTextMatrix(
                        rowIndex, field,
                        QuantityText::plainNumber(QuantityText::roundAmount(
                            modDB::NullToDouble(rs.value(field)), modMain::RoundLengthAmount)));
        rs.close();
        modConn::CloseConnection();
    });
}

void ReportWindow::writeColumnTotals(int rowIndex, std::initializer_list<int> cols)
{
    // With no data rows, the totals row is left untouched.
    if (m_grid->rows() <= m_grid->fixedRows())
        return;
    for (int col : cols) {
        double sum = 0;
        for (int row = m_grid->fixedRows(); row < m_grid->rows(); ++row)
            sum += QuantityText::parseNumber(m_grid->textMatrix(row, col).remove(QLatin1Char(',')))
                       .value_or(0);
        m_grid->setTextMatrix(rowIndex, col,
                              QuantityText::plainNumber(QuantityText::roundAmount(
                                  sum, modMain::RoundLengthAmount)));
    }
}

QWidget *ReportWindow::createSupplierFilter(QLineEdit *&code, QLabel *&name)
{
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(modUI::CreateLabelPanel(QStringLiteral("供應廠商"), row, 80));
    code = modUI::CreateEntryBox(row, QStringLiteral("txtSupplierID"),
                                 modMain::FixedLengthSupplierID, modUI::KindSupplierCode);
    name = modUI::CreateValuePanel(row, 240);
    name->setObjectName(QStringLiteral("sspSupplierName"));
    QPushButton *pick = modUI::CreatePickButton(row, QStringLiteral("cmdSelectSupplier"));
    line->addWidget(code);
    line->addWidget(pick);
    line->addWidget(name);
    line->addStretch();
    modUI::AttachSupplierBox(
        code, pick, name, [] { return true; },
        [box = code](const QString &picked) { box->setText(picked); });
    // Enter runs the report once the trimmed, upper-cased code is a supplier ID, because there is
    // no next box.
    enterMovesOn(code, nullptr, [box = code] {
        return modDB_TORVO::IsSupplierID(box->text().trimmed().toUpper());
    });
    return row;
}

void ReportWindow::resetGrid(int cols, int fixedRows, int rows)
{
    m_grid->clearToShape(rows, cols);
    m_grid->setFixedRows(fixedRows);
}

void ReportWindow::fillGrid(const QString &sql, int cols, int fixedRows, const RowsRead &rowsRead,
                            const std::function<void(const FieldValue *)> &rowSeen)
{
    // The grid is emptied and the run is marked before the connection opens, so a failed
    // connection still leaves an empty, counted-as-run grid.
    resetGrid(cols, fixedRows, fixedRows);
    m_recordCount = 0;
    m_ran = true;
    if (!modConn::OpenConnection())
        return;
    bool stopped = false;
    // The wrapper remembers whether the caller stopped the read; with no rowsRead the read never
    // stops.
    const RowsRead watched = [&rowsRead, &stopped](int rows) {
        stopped = rowsRead && !rowsRead(rows);
        return !stopped;
    };
    m_recordCount = m_grid->fillFromStatement(sql, modConn::SharedConnection(), watched, rowSeen);
    if (stopped) // part of the rows would pass for all of them
        dropRows(cols, fixedRows);
    // The count rises even when the read was stopped.
    ++m_runs; // a run that could not read, its server gone midway too, leaves nothing to describe
    modConn::CloseConnection();
    m_grid->scrollToTop(); // a new run is read from its start
}

void ReportWindow::dropRows(int cols, int fixedRows)
{
    resetGrid(cols, fixedRows, fixedRows);
    m_recordCount = 0;
}

void ReportWindow::fitColumns(const QList<ReportColumn> &columns, int height)
{
    int twips = 0;
    for (const ReportColumn &column : columns)
        twips += column.twips;
    // The column widths are added in twips, converted to pixels, and 40 pixels are added; the
    // minimum width is capped at 900.
    const int width = FlexGrid::twipsToPixels(twips) + 40;
    m_grid->setPreferredSize(QSize(width, height));
    m_grid->setMinimumSize(qMin(width, 900), height);
}

void ReportWindow::writeLayout(const QList<ReportColumn> &columns)
{
    for (int col = 0; col < columns.size(); ++col) {
        const ReportColumn &column = columns.at(col);
        // A null header keeps the name the statement gives the column.
        if (column.header)
            m_grid->setTextMatrix(0, col, QString::fromUtf8(column.header));
        m_grid->setColWidth(col, column.twips);
        // A merged span shows its text at its top, beside the first of its lines.
        const Qt::Alignment across = column.alignment & Qt::AlignHorizontal_Mask;
        if (column.merged)
            m_grid->setColAlignment(col, (across ? across : Qt::AlignLeft) | Qt::AlignTop);
        else if (column.alignment)
            m_grid->setColAlignment(col, across | Qt::AlignVCenter);
        // With more than one fixed row, the second fixed row is aligned like its column.
        if (column.alignment && m_grid->fixedRows() > 1)
            m_grid->setCellAlignment(1, col, across | Qt::AlignVCenter);
        // The header cell is always centred, whatever the column's alignment.
        m_grid->setCellAlignment(0, col, Qt::AlignCenter);
        m_grid->setMergeCol(col, column.merged);
    }
}

void ReportWindow::loadLayout(const QList<ReportColumn> &columns, int fixedRows, int rows)
{
    Procedure proc(
        [this] { return modMain::ExceptionHeader(objectName() + QStringLiteral(".Form_Load")); });
    proc.step([&] {
        resetGrid(int(columns.size()), fixedRows, rows);
        writeLayout(columns);
    });
}

// Returns the procedure with its report and cleanup set; callers add the steps that run the
// statement.
Procedure ReportWindow::queryProcedure(const char *name, const QString &sql) const
{
    const QString where = objectName() + QLatin1Char('.') + QLatin1String(name);
    Procedure proc([where, sql] {
        return modMain::ExceptionHeader(where) +
               modMain::ExceptionLine(QStringLiteral("sSQL　　　　　　："), sql);
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    return proc;
}
