#pragma once

#include <QTableView>

// A one-column list of rows of one height, looking and keyed like a list view. A list view lays
// out every row again whenever its model resets, which grows with years of documents; a table
// view places rows of a fixed height by arithmetic.
class RowList : public QTableView
{
public:
    explicit RowList(QWidget *parent = nullptr);

protected:
    // Home and End go to the first and the last row, as in a list.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};
