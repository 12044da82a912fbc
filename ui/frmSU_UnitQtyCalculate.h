/*
 * Declares the conversion window: only the constructor is public, and calculate, fillUnits and
 * keyPreview are reached through its own button connections, load step and key preview.
 */
#pragma once

#include <QWidget>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

// Converts a quantity and a unit price between weighing units and shows the amount.
class frmSU_UnitQtyCalculate : public QWidget
{
    Q_OBJECT

public:
    explicit frmSU_UnitQtyCalculate(QWidget *parent = nullptr);

private:
    void createControls();
    void fillUnits();
    void calculate();
    bool keyPreview(QKeyEvent *event);

    QComboBox *m_unitFrom = nullptr;
    QComboBox *m_unitTo = nullptr;
    QLineEdit *m_priceFrom = nullptr;
    QLineEdit *m_qtyFrom = nullptr;
    // Catty label and panel pairs, hidden unless their side's unit is the catty.
    QLabel *m_cattyFromLabel = nullptr;
    QLabel *m_cattyFrom = nullptr;
    QLabel *m_priceTo = nullptr;
    QLabel *m_qtyTo = nullptr;
    QLabel *m_cattyToLabel = nullptr;
    QLabel *m_cattyTo = nullptr;
    QLabel *m_amountTo = nullptr;
};
