/*
 * Runs a statement and lists its rows, from which the user picks one or, in multi-select, several;
 * each chosen row's first two column texts go to m_values and m_names. ShowSelect opens the dialog
 * only when there are two rows or more, and otherwise rejects or confirms at once. With
 * SelectOrderIndex set, clicks number the selected rows in that column and confirm sorts by it, so
 * the values come out in click order.
 */
#include "ui/frmAP_ModSelectItem.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A day is shown as every other window shows it (2026/12/12), without a midnight time.
QString shownText(const QVariant &value)
{
    // A midnight date-time such as 2026-12-12 00:00 becomes "2026/12/12"; one at 08:30, and every
    // other type, goes through NullToString.
    if (value.metaType().id() == QMetaType::QDateTime && value.toDateTime().time() == QTime(0, 0))
        return value.toDateTime().toString(QStringLiteral("yyyy/MM/dd"));
    return modDB::NullToString(value);
}

} // namespace

frmAP_ModSelectItem::frmAP_ModSelectItem(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAP_ModSelectItem"));
    setWindowTitle(QStringLiteral("選擇"));
    createControls();
}

void frmAP_ModSelectItem::createControls()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstvMain"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setUniformRowHeights(true);
    m_list->setToolTip(QStringLiteral("滑鼠點選標題列可以該欄資料進行排序"));
    m_list->header()->setSectionsClickable(true);
    m_list->setMinimumSize(480, 320);
    m_ok = new QPushButton(QStringLiteral("確定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(m_list->header(), &QHeaderView::sectionClicked, this, &frmAP_ModSelectItem::headerClicked);
    connect(m_list, &QTreeWidget::itemClicked, this, &frmAP_ModSelectItem::itemClicked);
    connect(m_list, &QTreeWidget::itemActivated, this, &frmAP_ModSelectItem::confirm);
    connect(m_ok, &QPushButton::clicked, this, &frmAP_ModSelectItem::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &frmAP_ModSelectItem::reject);
}

bool frmAP_ModSelectItem::MultiSelect() const
{
    return m_list->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void frmAP_ModSelectItem::setMultiSelect(bool multi)
{
    m_list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
}

void frmAP_ModSelectItem::showEvent(QShowEvent *event)
{
    // ShowSelect has already loaded before exec shows the dialog, so the matching m_loadedSql
    // skips a second query.
    if (m_loadedSql != m_sql)
        FormRefresh();
    QDialog::showEvent(event);
    sizeColumns(); // the list has its final width only now
}

void frmAP_ModSelectItem::sizeColumns()
{
    const int columns = m_list->columnCount();
    // The viewport width less 20 pixels is shared equally, at least 40 each: 500 pixels over 3
    // columns gives 160 each.
    const int width = qMax(40, (m_list->viewport()->width() - 20) / qMax(1, columns));
    for (int c = 0; c < columns; ++c)
        m_list->setColumnWidth(c, width);
}

void frmAP_ModSelectItem::FormRefresh()
{
    m_values.clear();
    m_names.clear();
    // The statement counts as loaded even when it is empty or the connection fails, so showEvent
    // does not retry it.
    m_loadedSql = m_sql;
    if (m_sql.isEmpty() || !modConn::OpenConnection())
        return;
    m_recordCount = 0;
    Recordset rs;
    Procedure proc([this] {
        return modMain::ExceptionHeader(QStringLiteral("frmAP_ModSelectItem.FormRefresh"))
            + modMain::ExceptionLine(QStringLiteral("SelectCommandText："), m_sql);
    });
    proc.step([&] {
        rs.open(m_sql, modConn::SharedConnection());
        // An empty result leaves m_recordCount at 0, which makes ShowSelect reject.
        if (rs.eof())
            return;
        m_list->clear();
        QStringList headers;
        for (int c = 0; c < rs.fieldCount(); ++c)
            headers << rs.fieldName(c);
        m_list->setHeaderLabels(headers);
        sizeColumns();
        QList<QTreeWidgetItem *> items;
        for (; !rs.eof(); rs.moveNext()) {
            ++m_recordCount;
            QStringList texts;
            for (int c = 0; c < rs.fieldCount(); ++c)
                texts << shownText(rs.value(c));
            // The first column is what SelectedValue returns, so surrounding spaces are dropped
            // from it.
            texts[0] = texts[0].trimmed();
            items << new QTreeWidgetItem(texts);
        }
        m_list->addTopLevelItems(items);
        // In single-select the first row becomes current and selected; in multi-select NoUpdate
        // makes it current only, so nothing is chosen before a click.
        if (!items.isEmpty() && !MultiSelect())
            m_list->setCurrentItem(items.first());
        else if (!items.isEmpty())
            m_list->setCurrentItem(items.first(), 0, QItemSelectionModel::NoUpdate);
    });
    rs.close();
    modConn::CloseConnection();
}

void frmAP_ModSelectItem::ShowSelect(const QString &sql, const QString &caption, bool multi)
{
    m_sql = sql;
    if (!caption.isEmpty())
        setWindowTitle(caption);
    setMultiSelect(multi);
    FormRefresh();
    // No rows: reject clears the choice and the dialog never shows.
    if (m_recordCount == 0) {
        reject();
        return;
    }
    if (m_recordCount == 1) {
        m_list->topLevelItem(0)->setSelected(true);
        confirm();
        return;
    }
    exec();
}

void frmAP_ModSelectItem::headerClicked(int column)
{
    if (m_sortColumn == column)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = column;
    m_list->sortItems(column, m_sortOrder);
}

void frmAP_ModSelectItem::itemClicked(QTreeWidgetItem *item)
{
    // Numbering needs multi-select and an order column other than column 0, which holds the value.
    if (!MultiSelect() || m_orderIndex <= 0 || m_orderIndex >= m_list->columnCount())
        return;
    // Counting the selected rows also blanks the number of every unselected row, so a deselected
    // row loses its place.
    int selected = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        if (row->isSelected())
            ++selected;
        else
            row->setText(m_orderIndex, QString());
    }
    // With one row or none selected the counter restarts at that count; otherwise it goes up by
    // one, so clicking A, then Ctrl-clicking B and C, gives 01, 02, 03.
    m_orderCounter = selected <= 1 ? selected : m_orderCounter + 1;
    if (item->isSelected())
        item->setText(m_orderIndex, QStringLiteral("%1").arg(m_orderCounter, 2, 10, QLatin1Char('0')));
}

void frmAP_ModSelectItem::confirm()
{
    // Sorting by the order column puts the selected rows in click order, so m_values follows it.
    if (m_orderIndex > 0 && m_orderIndex < m_list->columnCount())
        m_list->sortItems(m_orderIndex, Qt::AscendingOrder);
    m_values.clear();
    m_names.clear();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_list->topLevelItem(i);
        if (!row->isSelected())
            continue;
        // Column 0 gives the value and column 1 the name.
        m_values << row->text(0);
        m_names << row->text(1);
    }
    accept();
}

void frmAP_ModSelectItem::reject()
{
    m_values.clear();
    m_names.clear();
    QDialog::reject();
}
