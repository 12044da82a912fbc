/*
 * Shows a statement's rows in a grid and hands back the current row's first two column texts, with
 * Selected telling a confirm from a cancel. FormLoad runs on the first show: a statement
 * PagedStatement can page by a text key gets only its first PageRows rows, and later pages come as
 * the scroll bar or the current row nears either end; any other statement is read whole.
 * m_changingRows and m_readFailed hold reading off while rows change and after a failure.
 */
#include "ui/frmAP_ModSelectRecord.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/WaitPointer.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/PagedStatement.h"
#include "data/RememberedCount.h"
#include "data/Recordset.h"
#include "data/modDB.h"
#include "data/modConn.h"
#include "ui/FlexGrid.h"
#include "ui/GridSort.h"
#include "ui/KeyPreview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>


frmAP_ModSelectRecord::frmAP_ModSelectRecord(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAP_ModSelectRecord"));
    setWindowTitle(QStringLiteral("選擇資料列"));
    createControls();
}

void frmAP_ModSelectRecord::createControls()
{
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("flxMain"));
    m_grid->setMinimumSize(560, 320);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ok = new QPushButton(QStringLiteral("確定(Enter)"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("說明：點選欄標題可針對該欄排序"), this));
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);

    connect(m_ok, &QPushButton::clicked, this, &frmAP_ModSelectRecord::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &FlexGrid::cellEntered, this, [this](int row, int) { takeRow(row); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &frmAP_ModSelectRecord::confirm);
    connect(m_grid, &FlexGrid::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int row, int col) {
                // The header click is dropped only when the database can't order that column and
                // reading every remaining row failed; fetchAll runs just for columns the grid must
                // sort itself.
                if (row < m_grid->fixedRows() && !sortsInDatabase(col) && !fetchAll())
                    return; // sorting only the rows read would mislead
                const QPoint at = m_grid->cellRect(row, col).center();
                modUI::GridMouseUP(this, m_grid, button, shift, at.x(), at.y(), nullptr, 0);
                takeRow(m_grid->row()); // a sort brings another record under the current row
            });
    // sortInDatabase gives no value for a setting other than 1 or 2 or a column the database can't
    // order, false when a read fails, and true once the ordered page is shown.
    m_grid->setRowSorter(
        [this](int col, int sortSetting) { return sortInDatabase(col, sortSetting); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &frmAP_ModSelectRecord::fetchNearEnds);
    // Ctrl+End picks the last record, not the last one read so far; Ctrl+Home the first.
    modUI::InstallKeyPreview(m_grid, [this](QKeyEvent *event) {
        // Only Ctrl+End, and Ctrl+Home while earlier rows are unread, are taken here; any other
        // key goes on to the grid.
        const bool end = event->key() == Qt::Key_End;
        if ((!end && event->key() != Qt::Key_Home) ||
            !(event->modifiers() & Qt::ControlModifier) || (!end && m_fromStart))
            return false;
        showEnd(end);
        return true;
    });
    // Keys move the current row without scrolling first: its reaching the first or last rows
    // reads on.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Keys held with Ctrl move the current row alone; the row highlighted must be
                // the one Enter takes.
                QItemSelectionModel *selection = m_grid->selectionModel();
                if (current.isValid() && !selection->isRowSelected(current.row(), QModelIndex()))
                    selection->select(current, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
                // No reading on after a failed read in the same action, while rows are being
                // added, or without a current row.
                if (m_readFailed || m_changingRows || !current.isValid())
                    return;
                // Within a quarter page of the last row more are read, at least as many as the
                // grid holds: with 201 grid rows, row 151 triggers a read of 201.
                if (!m_complete && current.row() >= m_grid->rows() - PageRows / 4)
                    fetchMore(qMax(PageRows, m_grid->rows()));
                else if (!m_fromStart && current.row() < m_grid->fixedRows() + PageRows / 4)
                    fetchBefore(qMax(PageRows, m_grid->rows()));
            });
}

void frmAP_ModSelectRecord::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        FormLoad();
    QDialog::showEvent(event);
    sizeColumns(); // the grid has its final width only now
}

void frmAP_ModSelectRecord::sizeColumns()
{
    const int columns = qMax(1, m_grid->cols());
    // Widths are in twips: each column gets an equal share less 150, at least 300; a 9000-twip
    // viewport over 3 columns gives 2850.
    const int width = FlexGrid::pixelsToTwips(m_grid->viewport()->width()) / columns - 150;
    for (int c = 0; c < m_grid->cols(); ++c)
        m_grid->setColWidth(c, qMax(300, width));
}

std::function<QString()> frmAP_ModSelectRecord::loadFailure() const
{
    // The lambda reads m_sql when called, so a failure reports the statement in use at that time.
    return [this] {
        return modMain::ExceptionHeader(QStringLiteral("frmAP_ModSelectRecord.Form_Load"))
            + modMain::ExceptionLine(QStringLiteral("SelectCommandText："), m_sql);
    };
}

void frmAP_ModSelectRecord::FormLoad()
{
    // Set first, so a failed load is not repeated on the next show.
    m_loaded = true;
    m_designedCaption = windowTitle();
    m_recordCount = 0;
    if (!m_sql.isEmpty() && modConn::OpenConnection()) {
        Recordset rs;
        Procedure proc(loadFailure());
        proc.step([&] {
            m_order = PagedStatement(m_sql);
            // A negative key column means the statement can't be paged, and every row is read at
            // once.
            m_keyColumn = m_order.keyColumn();
            if (m_keyColumn >= 0) {
                rs.open(m_order.first(PageRows), modConn::SharedConnection());
                // Pages follow a text key; a number compared with its text would not.
                if (!rs.eof() && rs.value(m_keyColumn).metaType().id() != QMetaType::QString) {
                    rs.close();
                    m_keyColumn = -1;
                }
            }
            if (m_keyColumn < 0) {
                rs.open(m_sql, modConn::SharedConnection());
                m_recordCount = rs.recordCount();
                m_grid->fillFromRecordset(rs);
                return;
            }
            // A first page shorter than PageRows is the whole list: 150 rows is complete with a
            // count of 150, while 200 rows takes its count from the database.
            m_complete = rs.recordCount() < PageRows;
            m_recordCount = m_complete ? rs.recordCount() : RememberedCount(m_order.count());
            // A column holding any non-null non-text value is marked false in m_textColumns, so
            // sortsInDatabase won't have the database order it.
            m_textColumns.fill(true, rs.fieldCount());
            for (int row = 0; row < rs.recordCount(); ++row)
                for (int c = 0; c < rs.fieldCount(); ++c)
                    if (!rs.valueAt(row, c).isNull() &&
                        rs.valueAt(row, c).metaType().id() != QMetaType::QString)
                        m_textColumns[c] = false;
            m_grid->fillFromRecordset(rs);
            if (rs.recordCount() > 0)
                m_last.key = m_grid->textMatrix(m_grid->rows() - 1, m_keyColumn);
        });
        rs.close();
        modConn::CloseConnection();
    }
    sizeColumns();
    if (m_grid->rows() > m_grid->fixedRows())
        m_grid->selectRow(m_grid->fixedRows());
    // Called even with no rows, so the title always carries the caption and count.
    takeRow(m_grid->fixedRows());
}

void frmAP_ModSelectRecord::takeRow(int row)
{
    // A row past the grid gives an empty value, and a single-column grid an empty name.
    m_value = row < m_grid->rows() ? m_grid->textMatrix(row, 0) : QString();
    m_name = row < m_grid->rows() && m_grid->cols() > 1 ? m_grid->textMatrix(row, 1) : QString();
    // With the caption 選擇資料列, value A01, name Pens and 12 records, the title reads 選擇資料列：A01 -
    // Pens （共 12 筆記錄）.
    setWindowTitle(m_designedCaption + QStringLiteral("：") + m_value + QStringLiteral(" - ") + m_name
                   + QStringLiteral(" （共 ") + QString::number(m_recordCount) + QStringLiteral(" 筆記錄）"));
}

void frmAP_ModSelectRecord::confirm()
{
    m_selected = true;
    takeRow(m_grid->row());
    accept();
}

void frmAP_ModSelectRecord::keyPressEvent(QKeyEvent *event)
{
    // Enter confirms from anywhere in the dialog, and Esc clears Selected before cancelling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        m_selected = false;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
