#include "reports/ReportWindow.h"

#include "app/ExceptionReport.h"
#include "app/Procedure.h"
#include "app/modMain.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "data/modDB.h"
#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/GridSort.h"
#include "ui/KeyPreview.h"
#include "ui/ToolBar.h"
#include "units/QuantityText.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

ReportWindow::ReportWindow(const QString &objectName, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("flxMain"));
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
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *print = modUI::ToolBarButton(m_toolBar, QStringLiteral("Print"));
    print->setVisible(false);
    print->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    if (filters)
        layout->addWidget(filters);
    layout->addWidget(m_grid, 1);
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint);
        frame->move(0, 0);
    }
    m_exportName = windowTitle();
    formLoad();
}

void ReportWindow::showRowCaption(int row, int codeCol, int nameCol)
{
    setWindowTitle(m_exportName + QStringLiteral("：") + m_grid->textMatrix(row, codeCol) +
                   QStringLiteral(" - ") + m_grid->textMatrix(row, nameCol) +
                   QStringLiteral("（共 ") + QString::number(m_recordCount) +
                   QStringLiteral(" 筆紀錄）"));
}

void ReportWindow::headerClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row,
                                 int col)
{
    if (row != 0 || !sortable(col))
        return;
    const QPoint at = m_grid->cellRect(row, col).center();
    modUI::GridMouseUP(this, m_grid, button, modifiers, at.x(), at.y());
    m_grid->paintBandsOfFive();
}

void ReportWindow::subConverExcel()
{
    modUI::SetWaitState(this, true);
    modVBA_Excel::subConverExcel(m_grid, exportSettings());
    modUI::SetWaitState(this, false);
}

void ReportWindow::toolBarClicked(const QString &key)
{
    if (key == QLatin1String("Refresh"))
        subFormRefresh();
    else if (key == QLatin1String("Export"))
        subConverExcel();
    else if (key == QLatin1String("Quit")) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    }
}

bool ReportWindow::keyPreview(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        toolBarClicked(QStringLiteral("Quit"));
    else if (event->key() == Qt::Key_F5)
        subFormRefresh();
    else
        return false;
    return true;
}

void ReportWindow::FlexRefreshSubTotal(const QString &sql, int rowIndex,
                                       std::initializer_list<int> fields, bool catty)
{
    Procedure proc([=, this] {
        return modMain::ExceptionHeader(objectName() + QStringLiteral(".FlexRefreshSubTotal")) +
               modMain::ExceptionLine(QStringLiteral("SelectCommandText："), sql) +
               modMain::ExceptionLine(QStringLiteral("bolCattyTael："),
                                      catty ? QStringLiteral("True") : QStringLiteral("False")) +
               modMain::ExceptionLine(QStringLiteral("RowIndex："), QString::number(rowIndex));
    });
    proc.onFailure([] { modConn::CloseConnection(); });
    proc.step([&] {
        if (sql.isEmpty() || m_grid->rows() == m_grid->fixedRows() || m_grid->rows() == 2)
            return;
        if (!modConn::OpenConnection())
            return;
        Recordset rs;
        rs.open(sql, modConn::SharedConnection());
        if (!rs.eof())
            for (int field : fields)
                if (field < m_grid->cols())
                    m_grid->setTextMatrix(
                        rowIndex, field,
                        QuantityText::plainNumber(QuantityText::roundHalfEven(
                            modDB::NullToDouble(rs.value(field)), modMain::RoundLengthAmount)));
        rs.close();
        modConn::CloseConnection();
    });
}
