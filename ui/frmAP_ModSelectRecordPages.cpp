// The record picker's long lists, read a page at a time from either end of the order.
#include "ui/frmAP_ModSelectRecord.h"

#include "base/Procedure.h"
#include "base/WaitPointer.h"
#include "data/Connection.h"
#include "data/RememberedCount.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "ui/FlexGrid.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

#include <limits>

namespace {

constexpr int All = std::numeric_limits<int>::max() / 2;

// Rows of cols texts each, in the reverse order.
void reverseRows(QVector<QString> &texts, int cols)
{
    const qsizetype rows = texts.size() / qMax(1, cols);
    for (qsizetype top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        for (int c = 0; c < cols; ++c)
            texts[top * cols + c].swap(texts[bottom * cols + c]);
}

} // namespace

frmAP_ModSelectRecord::Page frmAP_ModSelectRecord::readPage(const PagedStatement &order,
                                                            From from, int count) const
{
    const int cols = m_grid->cols();
    const bool ordered = order.isOrderedByColumn();
    const bool fromStart = from == From::Start;
    const Place &place = from == From::FirstShown ? m_first : m_last;
    Page page;
    page.reached = fromStart ? Place() : place;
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
    const bool atTop = from == From::FirstShown;
    for (int row = atTop ? m_grid->fixedRows() : m_grid->rows() - 1;
         !fromStart && row >= m_grid->fixedRows() && row < m_grid->rows(); row += atTop ? 1 : -1) {
        if (m_grid->textMatrix(row, m_keyColumn) != place.key)
            break;
        QVector<QString> cells(cols);
        for (int c = 0; c < cols; ++c)
            cells[c] = m_grid->textMatrix(row, c);
        shown << rowText(cells.constData());
    }
    for (int asked = count + int(shown.size());; asked = All) {
        Rows rows = read(fromStart ? order.first(asked)
                                   : order.from(place.key, place.sortText, place.sortNull, asked));
        if (rows.wrongShape)
            return page;
        page.complete = rows.count < asked;
        const QString rest = fromStart || !page.complete
                                 ? QString()
                                 : order.rest(place.sortNull, asked - rows.count);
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
               texts.at(front * cols + m_keyColumn) == place.key &&
               rows.sortTexts.at(front) == place.sortText && rows.nulls.at(front) == place.sortNull)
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
        if (!texts.isEmpty())
            page.reached = {texts.at(texts.size() - cols + m_keyColumn), rows.sortTexts.last(),
                            rows.nulls.last()};
        if (!texts.isEmpty() || page.complete) {
            page.texts = std::move(texts);
            return page;
        }
        // A whole page of the place reached: the rest comes at once.
    }
}

std::optional<frmAP_ModSelectRecord::Page>
frmAP_ModSelectRecord::read(const PagedStatement &order, From from, int count)
{
    if (!modConn::OpenConnection()) {
        noteReadFailed();
        return std::nullopt;
    }
    Procedure proc(loadFailure());
    std::optional<Page> page;
    proc.step([&] { page = readPage(order, from, count); });
    modConn::CloseConnection();
    if (!page)
        noteReadFailed();
    return page;
}

bool frmAP_ModSelectRecord::fetchMore(int count)
{
    if (m_complete || m_keyColumn < 0)
        return true;
    std::optional<Page> page = read(m_order, From::LastShown, count);
    if (!page)
        return false;
    m_complete = page->complete;
    m_last = page->reached;
    const QScopedValueRollback changing(m_changingRows, true);
    m_grid->appendTexts(page->texts);
    return true;
}

// Rows read before those shown come in above them; the rows in view stay in view.
bool frmAP_ModSelectRecord::fetchBefore(int count)
{
    if (m_fromStart || m_keyColumn < 0)
        return true;
    std::optional<Page> page = read(m_order.reversed(), From::FirstShown, count);
    if (!page)
        return false;
    m_fromStart = page->complete;
    m_first = page->reached;
    reverseRows(page->texts, m_grid->cols());
    const QScopedValueRollback changing(m_changingRows, true);
    const int top = m_grid->topRow();
    const int added = int(page->texts.size() / qMax(1, m_grid->cols()));
    m_grid->prependTexts(page->texts);
    m_grid->setTopRow(top + added);
    return true;
}

void frmAP_ModSelectRecord::noteReadFailed()
{
    // Reading on is tried no more within the action that failed (one message), and again at
    // the user's next one.
    m_readFailed = true;
    QTimer::singleShot(0, this, [this] { m_readFailed = false; });
}

void frmAP_ModSelectRecord::fetchNearEnds()
{
    const QScrollBar *bar = m_grid->verticalScrollBar();
    if (m_readFailed || m_changingRows)
        return;
    // Pages grow with what is read.
    if (!m_complete && bar->value() >= bar->maximum() - bar->pageStep())
        fetchMore(qMax(PageRows, m_grid->rows()));
    else if (!m_fromStart && bar->value() <= bar->minimum() + bar->pageStep())
        fetchBefore(qMax(PageRows, m_grid->rows()));
}

bool frmAP_ModSelectRecord::fetchAll()
{
    if (m_complete && m_fromStart)
        return true;
    const modUI::BusyPointer busy;
    return fetchBefore(All) && fetchMore(All);
}

// The first or the last record, its page read when not shown, the rest as the user scrolls.
bool frmAP_ModSelectRecord::showEnd(bool last)
{
    if (m_keyColumn >= 0 && (last ? !m_complete : !m_fromStart)) {
        std::optional<Page> page = read(last ? m_order.reversed() : m_order, From::Start, PageRows);
        if (!page || (last && !inOrdersDirection(*page)))
            return false; // the row stays where it was
        showPage(std::move(*page), last);
    }
    m_grid->selectRow(last ? m_grid->rows() - 1 : m_grid->fixedRows());
    return true;
}

// A page read from the end, turned the order's way. Equal keys come in no set order, so the
// end may hold them otherwise than reading on does: then the rows from its first key on are
// read again in the order's own direction.
bool frmAP_ModSelectRecord::inOrdersDirection(Page &page)
{
    const int cols = m_grid->cols();
    reverseRows(page.texts, cols);
    bool repeated = false; // equal keys are neighbours
    for (qsizetype at = m_keyColumn + cols; at < page.texts.size() && !repeated; at += cols)
        repeated = page.texts.at(at) == page.texts.at(at - cols);
    if (!repeated || m_order.isOrderedByColumn())
        return true;
    if (!modConn::OpenConnection()) {
        noteReadFailed();
        return false;
    }
    Procedure proc(loadFailure());
    bool read = false;
    proc.step([&] {
        int readCols = 0, rows = 0;
        page.texts = FlexGrid::statementTexts(m_order.after(page.reached.key, true, All),
                                              modConn::SharedConnection(), readCols, rows);
        read = readCols == cols;
    });
    modConn::CloseConnection();
    if (!read)
        noteReadFailed();
    return read;
}

void frmAP_ModSelectRecord::showPage(Page &&page, bool fromEnd)
{
    if (fromEnd) {
        m_complete = true;
        m_fromStart = page.complete;
        m_first = page.reached;
    } else {
        m_fromStart = true;
        m_complete = page.complete;
        m_last = page.reached;
    }
    const QScopedValueRollback changing(m_changingRows, true); // until redrawn, the bar too
    const FlexGrid::RedrawOff still(m_grid);
    m_grid->setRows(m_grid->fixedRows());
    m_grid->appendTexts(page.texts);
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
    const modUI::BusyPointer busy;
    const PagedStatement order = PagedStatement(m_sql).orderedBy(col, sortSetting == 2);
    // The current row keeps its place, as when the grid sorts what it holds: counted from the
    // start, or from the end when the rows shown are the last ones.
    const int row = m_grid->row();
    const bool fromEnd = !m_fromStart;
    const int place = fromEnd ? m_grid->rows() - 1 - row : row - m_grid->fixedRows();
    std::optional<Page> page =
        read(fromEnd ? order.reversed() : order, From::Start, qMax(PageRows, place + 1));
    if (!page || (fromEnd && !inOrdersDirection(*page)))
        return false;
    // Read again, the list counts what it holds now, others' new documents too (a count is
    // remembered only while nothing changed).
    int recordCount = int(page->texts.size() / qMax(1, m_grid->cols()));
    if (!page->complete) {
        if (!modConn::OpenConnection())
            return false;
        Procedure proc(loadFailure());
        bool counted = false;
        proc.step([&] {
            recordCount = RememberedCount(order.count());
            counted = true;
        });
        modConn::CloseConnection();
        if (!counted)
            return false;
    }
    m_order = order;
    m_recordCount = recordCount;
    showPage(std::move(*page), fromEnd);
    if (m_grid->rows() > m_grid->fixedRows())
        m_grid->selectRow(fromEnd ? qMax(m_grid->fixedRows(), m_grid->rows() - 1 - place)
                                  : qMin(row, m_grid->rows() - 1));
    return true;
}
