#include "ui/frmAP_ModSelectRecord.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/WaitPointer.h"
#include "base/modMain.h"
#include "data/Connection.h"
#include "data/PagedStatement.h"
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

#include <limits>

namespace {

constexpr int PageRows = 200;

} // namespace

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
                if (row < m_grid->fixedRows() && !sortsInDatabase(col) && !fetchAll())
                    return; // sorting only the rows read would mislead
                const QPoint at = m_grid->cellRect(row, col).center();
                modUI::GridMouseUP(this, m_grid, button, shift, at.x(), at.y(), nullptr, 0);
                takeRow(m_grid->row()); // a sort brings another record under the current row
            });
    m_grid->setRowSorter(
        [this](int col, int sortSetting) { return sortInDatabase(col, sortSetting); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &frmAP_ModSelectRecord::fetchNearEnd);
    // Ctrl+End picks the last record, not the last one read so far.
    modUI::InstallKeyPreview(m_grid, [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_End || !(event->modifiers() & Qt::ControlModifier))
            return false;
        if (!fetchAll())
            return true; // the row stays where it was
        m_grid->selectRow(m_grid->rows() - 1);
        return true;
    });
    // Keys move the current row without scrolling first: its reaching the last rows reads on.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Keys held with Ctrl move the current row alone; the row highlighted must be
                // the one Enter takes.
                QItemSelectionModel *selection = m_grid->selectionModel();
                if (current.isValid() && !selection->isRowSelected(current.row(), QModelIndex()))
                    selection->select(current, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
                if (!m_complete && !m_readFailed && current.row() >= m_grid->rows() - PageRows / 4)
                    fetchMore(qMax(PageRows, m_grid->rows()));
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
    const int width = FlexGrid::pixelsToTwips(m_grid->viewport()->width()) / columns - 150;
    for (int c = 0; c < m_grid->cols(); ++c)
        m_grid->setColWidth(c, qMax(300, width));
}

std::function<QString()> frmAP_ModSelectRecord::loadFailure() const
{
    return [this] {
        return modMain::ExceptionHeader(QStringLiteral("frmAP_ModSelectRecord.Form_Load"))
            + modMain::ExceptionLine(QStringLiteral("SelectCommandText："), m_sql);
    };
}

void frmAP_ModSelectRecord::FormLoad()
{
    m_loaded = true;
    m_designedCaption = windowTitle();
    m_recordCount = 0;
    if (!m_sql.isEmpty() && modConn::OpenConnection()) {
        Recordset rs;
        Procedure proc(loadFailure());
        proc.step([&] {
            m_order = PagedStatement(m_sql);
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
            m_complete = rs.recordCount() < PageRows;
            m_recordCount = m_complete ? rs.recordCount() : modDB::GetLong(m_order.count());
            m_textColumns.fill(true, rs.fieldCount());
            for (int row = 0; row < rs.recordCount(); ++row)
                for (int c = 0; c < rs.fieldCount(); ++c)
                    if (!rs.valueAt(row, c).isNull() &&
                        rs.valueAt(row, c).metaType().id() != QMetaType::QString)
                        m_textColumns[c] = false;
            m_grid->fillFromRecordset(rs);
            if (rs.recordCount() > 0)
                m_lastKey = m_grid->textMatrix(m_grid->rows() - 1, m_keyColumn);
        });
        rs.close();
        modConn::CloseConnection();
    }
    sizeColumns();
    if (m_grid->rows() > m_grid->fixedRows())
        m_grid->selectRow(m_grid->fixedRows());
    takeRow(m_grid->fixedRows());
}

frmAP_ModSelectRecord::Page frmAP_ModSelectRecord::readPage(const PagedStatement &order,
                                                            bool fromStart, int count) const
{
    const int cols = m_grid->cols();
    const bool ordered = order.isOrderedByColumn();
    Page page;
    page.lastKey = m_lastKey;
    page.lastSortText = m_lastSortText;
    page.lastSortNull = m_lastSortNull;
    // The rows of a statement as the grid shows them, with the ordering value of each and
    // whether it is null, which an ordered page carries in two columns more.
    struct Rows
    {
        QVector<QString> texts;
        QVector<QString> sortTexts;
        QVector<bool> nulls;
        int count = 0;
        bool wrongShape = false;
    };
    auto read = [&](const QString &sql) {
        Rows rows;
        int readCols = 0;
        rows.texts =
            FlexGrid::statementTexts(sql, modConn::SharedConnection(), readCols, rows.count);
        rows.sortTexts.resize(rows.count);
        rows.nulls.resize(rows.count);
        rows.wrongShape = readCols != cols + (ordered ? 2 : 0); // the first page had the shape
        if (ordered && !rows.wrongShape) {
            for (qsizetype row = 0; row < rows.count; ++row) {
                QString *cells = rows.texts.data() + row * readCols;
                rows.sortTexts[row] = cells[cols];
                rows.nulls[row] = cells[cols + 1] == QLatin1String("1");
                for (int c = 0; c < cols; ++c)
                    rows.texts[row * cols + c] = std::move(cells[c]);
            }
            rows.texts.resize(qsizetype(rows.count) * cols);
        }
        return rows;
    };
    // Neither a key nor an ordering value need be unique: the next page starts from the place
    // the rows shown reached, and the rows there already shown are left out of it.
    auto rowText = [cols](const QString *cells) {
        return QStringList(cells, cells + cols).join(QChar(0x1f));
    };
    QStringList shown;
    for (int row = m_grid->rows() - 1; !fromStart && row >= m_grid->fixedRows(); --row) {
        if (m_grid->textMatrix(row, m_keyColumn) != m_lastKey)
            break;
        QVector<QString> cells(cols);
        for (int c = 0; c < cols; ++c)
            cells[c] = m_grid->textMatrix(row, c);
        shown << rowText(cells.constData());
    }
    for (int asked = count + int(shown.size());; asked = std::numeric_limits<int>::max() / 2) {
        Rows rows = read(fromStart ? order.first(asked)
                                   : order.from(m_lastKey, m_lastSortText, m_lastSortNull, asked));
        if (rows.wrongShape)
            return page;
        page.complete = rows.count < asked;
        const QString rest = fromStart || !page.complete
                                 ? QString()
                                 : order.rest(m_lastSortNull, asked - rows.count);
        if (!rest.isEmpty()) {
            Rows more = read(rest);
            if (more.wrongShape)
                return page;
            page.complete = more.count < asked - rows.count;
            rows.texts += more.texts;
            rows.sortTexts += more.sortTexts;
            rows.nulls += more.nulls;
            rows.count += more.count;
        }
        QVector<QString> &texts = rows.texts;
        qsizetype front = 0;
        while (!fromStart && front < rows.count &&
               texts.at(front * cols + m_keyColumn) == m_lastKey &&
               rows.sortTexts.at(front) == m_lastSortText && rows.nulls.at(front) == m_lastSortNull)
            ++front;
        QStringList skip = shown;
        QVector<QString> kept;
        for (qsizetype row = 0; row < front; ++row) {
            const QString *cells = texts.constData() + row * cols;
            if (!skip.removeOne(rowText(cells)))
                kept.append(QVector<QString>(cells, cells + cols));
        }
        texts.remove(0, front * cols);
        if (!kept.isEmpty())
            texts = kept + texts;
        if (!texts.isEmpty()) {
            page.lastKey = texts.at(texts.size() - cols + m_keyColumn);
            page.lastSortText = rows.sortTexts.last();
            page.lastSortNull = rows.nulls.last();
        }
        if (!texts.isEmpty() || page.complete) {
            page.texts = std::move(texts);
            return page;
        }
        // A whole page of the place reached: the rest comes at once.
    }
}

void frmAP_ModSelectRecord::takePlace(Page &&page)
{
    m_complete = page.complete;
    m_lastKey = page.lastKey;
    m_lastSortText = page.lastSortText;
    m_lastSortNull = page.lastSortNull;
    if (!page.texts.isEmpty())
        m_grid->appendTexts(std::move(page.texts));
}

bool frmAP_ModSelectRecord::fetchMore(int count)
{
    if (m_complete || m_keyColumn < 0)
        return true;
    if (!modConn::OpenConnection()) {
        noteReadFailed();
        return false;
    }
    Procedure proc(loadFailure());
    bool read = false;
    proc.step([&] {
        takePlace(readPage(m_order, false, count));
        read = true;
    });
    modConn::CloseConnection();
    if (!read)
        noteReadFailed();
    return read;
}

void frmAP_ModSelectRecord::noteReadFailed()
{
    // Reading on is tried no more within the action that failed (one message), and again at
    // the user's next one.
    m_readFailed = true;
    QTimer::singleShot(0, this, [this] { m_readFailed = false; });
}

void frmAP_ModSelectRecord::fetchNearEnd()
{
    const QScrollBar *bar = m_grid->verticalScrollBar();
    if (!m_complete && !m_readFailed && bar->value() >= bar->maximum() - bar->pageStep())
        fetchMore(qMax(PageRows, m_grid->rows())); // pages grow with what is read
}

bool frmAP_ModSelectRecord::fetchAll()
{
    if (m_complete)
        return true;
    const modUI::BusyPointer busy;
    return fetchMore(std::numeric_limits<int>::max() / 2);
}

// A list read a page at a time is ordered by the database, which then reads only what is
// shown; a short one too, so that one list orders alike whatever its length.
bool frmAP_ModSelectRecord::sortsInDatabase(int col) const
{
    return m_keyColumn >= 0 && col >= 0 &&
           col < m_textColumns.size() && m_textColumns.at(col) &&
           PagedStatement(m_sql).orderedBy(col, false).isValid();
}

std::optional<bool> frmAP_ModSelectRecord::sortInDatabase(int col, int sortSetting)
{
    if ((sortSetting != 1 && sortSetting != 2) || !sortsInDatabase(col))
        return std::nullopt;
    if (!modConn::OpenConnection())
        return false;
    const modUI::BusyPointer busy;
    const PagedStatement order = PagedStatement(m_sql).orderedBy(col, sortSetting == 2);
    // The current row keeps its place, as when the grid sorts what it holds.
    const int row = m_grid->row();
    Procedure proc(loadFailure());
    Page page;
    int recordCount = 0;
    bool read = false;
    proc.step([&] {
        page = readPage(order, true, qMax(PageRows, row - m_grid->fixedRows() + 1));
        // Read again, the list counts what it holds now, others' new documents too.
        recordCount = page.complete ? int(page.texts.size() / qMax(1, m_grid->cols()))
                                    : modDB::GetLong(order.count());
        read = true;
    });
    modConn::CloseConnection();
    if (!read)
        return false;
    m_order = order;
    m_recordCount = recordCount;
    m_grid->setRows(m_grid->fixedRows());
    takePlace(std::move(page));
    if (m_grid->rows() > m_grid->fixedRows())
        m_grid->selectRow(qMin(row, m_grid->rows() - 1));
    return true;
}

void frmAP_ModSelectRecord::takeRow(int row)
{
    m_value = row < m_grid->rows() ? m_grid->textMatrix(row, 0) : QString();
    m_name = row < m_grid->rows() && m_grid->cols() > 1 ? m_grid->textMatrix(row, 1) : QString();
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
