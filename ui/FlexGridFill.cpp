// FlexGrid's whole-grid operations: filling from a recordset, sorting, bands and merges.
#include "ui/FlexGrid.h"

#include "data/Recordset.h"
#include "data/StoredDateTime.h"
#include "ui/FlexGridHeader.h"
#include "ui/FlexGridModel.h"
#include "ui/FlexGridSort.h"
#include "ui/FlexGridText.h"
#include "ui/ProgressWindow.h"

namespace {

// The title of the window a widget is in, an inner window's too.
QString titleAbove(const QWidget *widget)
{
    // Walks up from the widget to the first ancestor with a title; if there is none, the result is
    // empty.
    for (; widget; widget = widget->parentWidget())
        if (!widget->windowTitle().isEmpty())
            return widget->windowTitle();
    return {};
}

} // namespace

void FlexGrid::fillFromRecordset(Recordset &rs)
{
    const int fixedRows = this->fixedRows();
    const int firstCol = fixedCols();
    const int fields = rs.fieldCount();
    const int cols = firstCol + fields;
    const int rows = fixedRows + rs.recordCount();
    FlexCells cells;
    // There is one text id per cell in row-major order, so cell (r, c) is ids[r * cols + c]. For
    // example, 2 fixed columns and 3 fields make 5 columns.
    cells.ids.resize(qsizetype(rows) * cols);
    // Field names go into the first fixed row, after the fixed columns; with no fixed rows they
    // are not written.
    for (int f = 0; f < fields && fixedRows > 0; ++f)
        cells.ids[firstCol + f] = cells.texts.add(rs.fieldName(f));
    // Points at the first data cell (row fixedRows, column firstCol). Each record then moves it on
    // by cols.
    quint32 *row = cells.ids.data() + qsizetype(fixedRows) * cols + firstCol;
    // Values are read through the cursor while editing; otherwise the stored values are read by
    // index without moving the cursor.
    if (rs.editing()) {
        fillFromCurrentValues(rs, cells.texts, row, cols);
    } else {
        // Field kinds are looked up once per field rather than once per cell.
        QVector<bool> plain(fields), dateTimes(fields);
        for (int f = 0; f < fields; ++f) {
            plain[f] = rs.isPlain(f);
            dateTimes[f] = rs.isDateTime(f);
        }
        QDate date;
        QTime time;
        for (int r = 0; r < rs.recordCount(); ++r, row += cols) {
            for (int f = 0; f < fields; ++f) {
                const QVariant &stored = rs.storedAt(r, f);
                // Plain string values are added as they are, without going through flexCellText.
                if (plain.at(f) && stored.metaType().id() == QMetaType::QString) {
                    row[f] = cells.texts.add(*static_cast<const QString *>(stored.constData()));
                } else if (plain.at(f)) {
                    row[f] = cells.texts.add(flexCellText(stored));
                } else if (dateTimes.at(f) && stored.metaType().id() == QMetaType::QString &&
                           StoredDateTime::parseParts(*static_cast<const QString *>(stored.constData()), date, time)) {
                    // Stored date-times go straight into text, without a local date-time between.
                    row[f] = cells.texts.add(dateTimeText(date, time));
                } else {
                    // Everything else, including date-time strings that fail to parse, goes
                    // through valueAt and flexCellText.
                    row[f] = cells.texts.add(flexCellText(rs.valueAt(r, f)));
                }
            }
        }
    }
    replaceCells(rows, cols, std::move(cells));
}

// A row being added or changed shows as it stands.
void FlexGrid::fillFromCurrentValues(Recordset &rs, FlexTexts &texts, quint32 *row, int cols)
{
    // The cursor walks to the end to read every row. It is then moved forward again from the first
    // row until it reaches its old position, or the end.
    const int wasAt = rs.row();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), row += cols)
        for (int f = 0; f < rs.fieldCount(); ++f)
            row[f] = texts.add(flexCellText(rs.value(f)));
    for (rs.moveFirst(); rs.row() < wasAt && !rs.eof();)
        rs.moveNext();
}

void FlexGrid::clearToShape(int rows, int cols)
{
    // Negative sizes become 0.
    replaceCells(qMax(0, rows), qMax(0, cols), FlexCells());
}

// One reset of the view, however many rows there were: widths, fixed rows and merged columns
// stay.
void FlexGrid::replaceCells(int rows, int cols, FlexCells &&cells)
{
    // Widths are recorded before the model reset, so columns the user dragged keep their size.
    keepUserWidths();
    clearSpans();
    // Pending merges refer to the old cells; applyMerges below works them out for the new ones.
    m_mergesPending = false;
    m_model->replaceAll(rows, cols, std::move(cells));
    // New columns get -1 and no merge, while existing columns keep their settings by index.
    m_twips.resize(cols, -1);
    m_merge.resize(cols);
    applyShape();
    applyMerges();
}

void FlexGrid::appendTexts(const QVector<QString> &texts)
{
    m_model->insertTextRows(rows(), texts);
    requestMerges();
}

void FlexGrid::prependTexts(const QVector<QString> &texts)
{
    // Inserting at fixedRows places the texts just above the first data row.
    m_model->insertTextRows(fixedRows(), texts);
    requestMerges();
}

bool FlexGrid::sortRows(int col, int sortSetting)
{
    const int fixedRows = this->fixedRows();
    // A bad column or fewer than two data rows leaves nothing to sort, and that counts as success.
    if (col < 0 || col >= cols() || rows() - fixedRows < 2)
        return true;
    // A sorter that answers nullopt leaves the sort to the grid.
    if (m_rowSorter)
        if (const std::optional<bool> sorted = m_rowSorter(col, sortSetting))
            return *sorted;
    // Millions of lines take a while: sorted on a thread of their own, a progress window
    // showing meanwhile; the grid is only read until the sorted rows are put in place.
    FlexGridModel::Rows sorted;
    ProgressWindow progress(titleAbove(this), QStringLiteral("排序……"), rows() - fixedRows,
                            LongSortRows);
    progress.runAside([&] {
        const QVector<int> order =
            flexSortOrder(m_model->columnIds(col, fixedRows),
                          [this](quint32 id) { return m_model->textOf(id); }, sortSetting);
        // The worker builds both the order and the permuted rows from reads alone; only takeRows,
        // back on the calling thread, changes the model.
        sorted = m_model->permutedRows(order);
        return 0;
    });
    m_model->takeRows(std::move(sorted));
    applyMerges();
    return true;
}

void FlexGrid::orderRows(const QVector<int> &order)
{
    // An order of the wrong length is ignored.
    if (order.size() != rows() - fixedRows())
        return;
    m_model->permuteDataRows(order);
    applyMerges();
}

void FlexGrid::paintBandsOfFive()
{
    const bool wasOn = redraw();
    // Redraw stays off during the restyle and returns to its previous state afterwards.
    setRedraw(false);
    const QColor bands[2] = {palette().color(QPalette::Base),
                             palette().color(QPalette::ToolTipBase)};
    const int first = fixedRows();
    m_model->restyle(
        first, rows() - 1, 0, cols() - 1, [first](int row) { return (row - first) / 5 % 2; },
        [&](FlexCellStyle &style, int band) { style.back = bands[band]; });
    setRedraw(wasOn);
}

void FlexGrid::clearAll()
{
    clearSpans();
    m_mergesPending = false;
    m_model->clearAll();
    applyShape();
}
