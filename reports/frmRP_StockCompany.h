#pragma once

#include <QWidget>

class FlexGrid;
class QKeyEvent;
class QToolBar;

// Every product's stock in its final unit, valued at cost and at price, with the two totals.
class frmRP_StockCompany : public QWidget
{
    Q_OBJECT

public:
    explicit frmRP_StockCompany(QWidget *parent = nullptr);
    int recordCount() const { return m_recordCount; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void FlexInitial();
    void FlexRowColor();
    void subFormRefresh();
    void FlexRefreshSubTotal(const QString &sql, int rowIndex);
    void cellEntered(int row);
    void headerClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void subConverExcel();
    void toolBarClicked(const QString &key);
    bool keyPreview(QKeyEvent *event);

    FlexGrid *m_grid = nullptr;
    QToolBar *m_toolBar = nullptr;
    QString m_exportName;
    int m_recordCount = 0;
    bool m_loaded = false;
};
