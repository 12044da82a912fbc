#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTabWidget;

// What holds for every computer on the database: the default unit, the catty/tael separator
// and the fixed lengths of the codes. They take effect at the next start.
class frmST_SettingSystem : public QDialog
{
    Q_OBJECT

public:
    explicit frmST_SettingSystem(QWidget *parent = nullptr);

private:
    QWidget *createSystemTab();
    QWidget *createCodeTab();
    QWidget *createRoundingTab();
    void loadValues();
    void unitChosen();
    void writeSample();
    bool checkLengths();
    void save();
    bool keyPreview(QKeyEvent *event);

    QComboBox *m_unit = nullptr;
    QComboBox *m_separator = nullptr;
    QLineEdit *m_sample = nullptr;
    QList<QWidget *> m_separatorControls;
    QComboBox *m_lengthProduct = nullptr;
    QComboBox *m_lengthCustomer = nullptr;
    QComboBox *m_lengthSupplier = nullptr;
};
