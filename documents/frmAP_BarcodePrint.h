#pragma once

#include "print/LabelSheet.h"

#include <QStringList>
#include <QWidget>

class FlexGrid;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

// The items of a customer order that carry barcodes, and their labels: a count per line, a
// label size and the labels across and down a sheet, printed through the preview.
class frmAP_BarcodePrint : public QWidget
{
    Q_OBJECT

public:
    explicit frmAP_BarcodePrint(QWidget *parent = nullptr);

    // Lists the order's active lines whose product is marked for barcodes, and shows the window.
    void PrintByInStock(const QString &orderID);
    // The one barcode window: in the workspace of the window that asks, when it has one.
    static frmAP_BarcodePrint *Open(QWidget *from);
    // The labels the grid and the layout boxes ask for.
    LabelSheet labelSheet() const;

private:
    void createControls();
    void createLayout();
    void connectSignals();
    void rowEntered(int row);
    void cmdOK_Click();
    void loadQuantityTexts(const QString &orderID);
    modPrint::LabelLayout chosenLayout() const;

    FlexGrid *m_grid = nullptr;
    QSpinBox *m_count = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QSpinBox *m_across = nullptr;
    QSpinBox *m_down = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QStringList m_quantityTexts; // per grid row: the quantity in its unit, catty/tael for catties
};
