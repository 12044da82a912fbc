#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

// Pastes a text over a box's selection (the whole text unless told otherwise) by Ctrl+V.
inline void PasteInto(QLineEdit *box, const QString &text, bool overWholeText = true)
{
    box->setFocus();
    if (overWholeText)
        box->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}
