/*
 * Declares the login-account window. FormSaveCheck chains checkAccountTypeable, checkAccountFree
 * and checkPasswordsAgree. showMatch toggles m_matchOK and m_matchRejected, which compare m_verify
 * with m_password.
 */
#pragma once

#include "masterdata/MasterDataWindow.h"

class QLabel;

// The people who may log in: account, name, password and a note.
class frmBF_User : public MasterDataWindow
{
    Q_OBJECT

public:
    explicit frmBF_User(QWidget *parent = nullptr);

protected:
    void clearForAddNew() override;
    bool FormSaveCheck() override;
    bool checkAccountTypeable();
    bool checkAccountFree();
    bool checkPasswordsAgree();
    QString deleteGuard() override;
    void modeChanged(bool edit) override;
    void focusForModify() override;
    void recordLoaded() override;
    QString deleteQuestion() override;

private:
    void showMatch();

    QLineEdit *m_account = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_verify = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_matchOK = nullptr;
    QLabel *m_matchRejected = nullptr;
};
