/*
 * Holds a grid's cells as two row-major arrays of numbers: one picks a text in a FlexTexts store,
 * the other picks a style in a table where equal FlexCellStyle values are kept once, entry 0 being
 * the empty style. data() and text() read through these arrays, while resizing, inserting,
 * replacing, clearing and reordering rows rebuild them and emit the matching model signals. Arrays
 * being dropped go through letGo, which frees them and calls FreeLater::GiveBack when they were
 * large. A row reorder can be built by permutedRows on another thread and installed later by
 * takeRows.
 */
#include "ui/FlexGridModel.h"

#include "base/FreeLater.h"

#include <QFont>

#include <future>

size_t qHash(const FlexCellStyle &style, size_t seed)
{
    // Invalid colours hash as 1 whatever rgba they hold, so every unset colour hashes alike.
    return qHashMulti(seed, style.fore.isValid() ? style.fore.rgba() : 1u,
                      style.back.isValid() ? style.back.rgba() : 1u, style.alignment,
                      style.strikeOut);
}

FlexGridModel::FlexGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Style 0 is the empty style; new and cleared cells point at it, so it has to exist before any
    // cell does.
    m_styles.append(FlexCellStyle());
    m_styleIndex.insert(FlexCellStyle(), 0);
}

FlexGridModel::~FlexGridModel() { letGo(std::move(m_texts), std::move(m_cells)); }

// A big grid's cells go at once, a few large blocks; the memory goes back to the system when
// the program is next idle.
void FlexGridModel::letGo(FlexTexts texts, QVector<quint32> cells)
{
    // 4 << 20 bytes is 4 MiB of texts and cell numbers together.
    constexpr qint64 BigGrid = 4 << 20;
    const bool big = texts.heldBytes() + cells.capacity() * qint64(sizeof(quint32)) >= BigGrid;
    // The blocks are freed here by assigning empty values, so they are gone before GiveBack is
    // called.
    texts = FlexTexts();
    cells = QVector<quint32>();
    if (big)
        FreeLater::GiveBack();
}

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row(), col = index.column();
    if (!contains(row, col))
        return {};
    // A cell's style number indexes m_styles; both lookups happen before the role is checked.
    const FlexCellStyle &style = m_styles.at(m_styleOfCell.at(at(row, col)));
    switch (role) {
    case Qt::DisplayRole:
        return m_texts.text(m_cells.at(at(row, col)));
    case Qt::ForegroundRole:
        return style.fore.isValid() ? QVariant(style.fore) : QVariant();
    case Qt::BackgroundRole:
        if (style.back.isValid())
            return style.back;
        // Fixed columns with no back colour of their own take the shared fixed background.
        return col < m_fixedCols && m_fixedBackground.isValid() ? QVariant(m_fixedBackground)
                                                                : QVariant();
    case Qt::TextAlignmentRole:
        return int(alignment(row, col));
    case Qt::FontRole: {
        if (!style.strikeOut)
            return {};
        QFont font; // only the strike-out resolves against the view's font
        font.setStrikeOut(true);
        return font;
    }
    default:
        return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the first fixed row answers as header text here; FlexGridHeader paints every fixed row
    // from text() itself.
    if (orientation == Qt::Horizontal && m_fixedRows > 0 && role == Qt::DisplayRole)
        return text(0, section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool FlexGridModel::contains(int row, int col) const
{
    return row >= 0 && col >= 0 && row < m_rows && col < m_cols;
}

void FlexGridModel::setRows(int rows)
{
    // Negative counts become 0, and an unchanged count emits nothing.
    rows = qMax(0, rows);
    if (rows > m_rows) {
        // Growing from 5 rows to 8 announces rows 5 to 7 as inserted.
        beginInsertRows({}, m_rows, rows - 1);
        relayout(rows, m_cols);
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        relayout(rows, m_cols);
        endRemoveRows();
    }
}

void FlexGridModel::setCols(int cols)
{
    cols = qMax(0, cols);
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        relayout(m_rows, cols);
        endInsertColumns();
    } else if (cols < m_cols) {
        beginRemoveColumns({}, cols, m_cols - 1);
        relayout(m_rows, cols);
        endRemoveColumns();
    }
}

void FlexGridModel::setFixedCols(int cols)
{
    m_fixedCols = qMax(0, cols);
    // The fixed-column count changes backgrounds and alignments, so every cell is reported
    // changed.
    if (m_rows > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}

void FlexGridModel::insertTextRows(int before, const QVector<QString> &texts)
{
    // Texts that don't fill a whole row are dropped: 7 texts over 3 columns add 2 rows and ignore
    // the seventh.
    const int added = m_cols > 0 ? int(texts.size() / m_cols) : 0;
    // before is clamped into 0..m_rows, so an out-of-range value prepends or appends.
    before = qBound(0, before, m_rows);
    if (added == 0)
        return;
    beginInsertRows({}, before, before + added - 1);
    QVector<quint32> ids(qsizetype(added) * m_cols);
    for (qsizetype i = 0; i < ids.size(); ++i)
        ids[i] = m_texts.add(texts.at(i));
    m_cells.insert(at(before, 0), ids.size(), 0);
    std::copy(ids.cbegin(), ids.cend(), m_cells.begin() + at(before, 0));
    // The new cells get style 0.
    m_styleOfCell.insert(at(before, 0), ids.size(), 0);
    m_rows += added;
    endInsertRows();
}

void FlexGridModel::relayout(int rows, int cols)
{
    if (cols == m_cols) { // row-major: rows come and go at the end
        // Cells added at the end get text number 0 and style 0.
        m_cells.resize(qsizetype(rows) * cols);
        m_styleOfCell.resize(qsizetype(rows) * cols);
    } else {
        // A new column count moves every cell, so the part both shapes share is copied into fresh
        // arrays and the rest stays 0: growing 2x3 to 2x4 moves row 1, column 0 from offset 3 to
        // 4.
        QVector<quint32> cells(qsizetype(rows) * cols);
        QVector<quint32> styles(qsizetype(rows) * cols);
        for (int r = 0; r < qMin(rows, m_rows); ++r) {
            for (int c = 0; c < qMin(cols, m_cols); ++c) {
                cells[qsizetype(r) * cols + c] = m_cells.at(at(r, c));
                styles[qsizetype(r) * cols + c] = m_styleOfCell.at(at(r, c));
            }
        }
        m_cells = std::move(cells);
        m_styleOfCell = std::move(styles);
        m_colAlignment.resize(cols);
    }
    // The counts change last because at() above must still use the old column count.
    m_rows = rows;
    m_cols = cols;
}

QString FlexGridModel::text(int row, int col) const
{
    return contains(row, col) ? m_texts.text(m_cells.at(at(row, col))) : QString();
}

void FlexGridModel::setText(int row, int col, QStringView text)
{
    if (!contains(row, col))
        return;
    m_cells[at(row, col)] = m_texts.add(text);
    const QModelIndex cell = index(row, col);
    Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
    // Fixed rows also show in the header, so that column of it is told to repaint.
    if (row < m_fixedRows)
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
}

FlexCellStyle FlexGridModel::style(int row, int col) const
{
    return contains(row, col) ? m_styles.at(m_styleOfCell.at(at(row, col))) : FlexCellStyle();
}

Qt::Alignment FlexGridModel::alignment(int row, int col) const
{
    // The cell's own alignment wins; then fixed rows and columns are centred; then the column's
    // alignment applies, which defaults to left and vertically centred.
    const int own = style(row, col).alignment;
    if (own)
        return Qt::Alignment(own);
    if (row < m_fixedRows || col < m_fixedCols)
        return Qt::AlignCenter;
    return colAlignment(col);
}

Qt::Alignment FlexGridModel::colAlignment(int col) const
{
    // value() gives 0 for a column outside the vector, which means the default.
    const int own = m_colAlignment.value(col);
    return own ? Qt::Alignment(own) : Qt::AlignLeft | Qt::AlignVCenter;
}

void FlexGridModel::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colAlignment[col] = int(alignment);
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, col), index(m_rows - 1, col), {Qt::TextAlignmentRole});
}

quint32 FlexGridModel::intern(const FlexCellStyle &style)
{
    // An equal style keeps its existing number; a new one takes the next slot of the table.
    const auto it = m_styleIndex.constFind(style);
    if (it != m_styleIndex.constEnd())
        return *it;
    const quint32 index = quint32(m_styles.size());
    m_styles.append(style);
    m_styleIndex.insert(style, index);
    return index;
}

void FlexGridModel::replaceAll(int rows, int cols, FlexCells &&cells)
{
    beginResetModel();
    m_rows = rows;
    m_cols = cols;
    // std::exchange installs the new texts and numbers and hands the old ones to letGo in one
    // step.
    letGo(std::exchange(m_texts, std::move(cells.texts)),
          std::exchange(m_cells, std::move(cells.ids)));
    // Input shorter than rows * cols is padded with 0 and longer input is cut.
    m_cells.resize(qsizetype(rows) * cols);
    m_styleOfCell = QVector<quint32>(qsizetype(rows) * cols, 0);
    // The style table goes back to the empty style alone, and its index is rebuilt to match.
    m_styles.resize(1);
    m_styleIndex = {{FlexCellStyle(), 0}};
    m_colAlignment.resize(cols);
    endResetModel();
}

void FlexGridModel::clearAll()
{
    // The shape stays, so the view keeps its widths and hidden rows.
    letGo(std::exchange(m_texts, FlexTexts()),
          std::exchange(m_cells, QVector<quint32>(m_cells.size(), 0)));
    // Every cell points at style 0 again.
    m_styleOfCell.fill(0);
    m_styles.resize(1);
    m_styleIndex = {{FlexCellStyle(), 0}};
    // An empty grid has no valid index range to report.
    if (m_rows == 0 || m_cols == 0)
        return;
    Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

FlexGridModel::Rows FlexGridModel::permutedRows(const QVector<int> &order) const
{
    Rows rows{QVector<quint32>(m_cells.size()), QVector<quint32>(m_styleOfCell.size())};
    // Fixed rows are copied unchanged; only the data rows after them follow order.
    const qsizetype fixedCells = at(m_fixedRows, 0);
    std::copy(m_cells.cbegin(), m_cells.cbegin() + fixedCells, rows.cells.begin());
    std::copy(m_styleOfCell.cbegin(), m_styleOfCell.cbegin() + fixedCells, rows.styles.begin());
    auto copy = [&](int from, int to) {
        for (int row = from; row < to; ++row) {
            // order counts data rows, so the fixed rows are added on both sides: with 1 fixed row,
            // order = {2, 0, 1} copies grid row 3 into grid row 1.
            const qsizetype source = at(m_fixedRows + order.at(row), 0);
            const qsizetype target = at(m_fixedRows + row, 0);
            std::copy_n(m_cells.cbegin() + source, m_cols, rows.cells.begin() + target);
            std::copy_n(m_styleOfCell.cbegin() + source, m_cols, rows.styles.begin() + target);
        }
    };
    // Rows gathered from all over memory: a long grid takes both halves at once.
    constexpr qsizetype CellsForTwo = 4'000'000;
    const int half = int(order.size() / 2);
    // Below 4,000,000 cells one thread copies everything; above that a worker copies the first
    // half while this thread copies the second, and get() waits for the worker before the result
    // is returned.
    if (m_cells.size() < CellsForTwo) {
        copy(0, int(order.size()));
    } else {
        std::future<void> first = std::async(std::launch::async, copy, 0, half);
        copy(half, int(order.size()));
        first.get();
    }
    return rows;
}

void FlexGridModel::takeRows(Rows &&rows)
{
    // VerticalSortHint tells views that only rows moved.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_cells = std::move(rows.cells);
    m_styleOfCell = std::move(rows.styles);
    // Persistent indexes keep their places: the current cell stays where it was.
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVector<quint32> FlexGridModel::columnIds(int col, int fromRow) const
{
    QVector<quint32> ids;
    if (col < 0 || col >= m_cols)
        return ids;
    // A fromRow past the last row gives an empty list; a negative one starts at row 0.
    ids.reserve(qMax(0, m_rows - fromRow));
    for (int r = qMax(0, fromRow); r < m_rows; ++r)
        ids.append(m_cells.at(at(r, col)));
    return ids;
}

qint64 FlexGridModel::heldBytes() const
{
    // Capacities are counted rather than sizes, since they measure what is allocated.
    return m_texts.heldBytes() + m_cells.capacity() * qint64(sizeof(quint32)) +
           m_styleOfCell.capacity() * qint64(sizeof(quint32)) +
           m_styles.capacity() * qint64(sizeof(FlexCellStyle));
}
