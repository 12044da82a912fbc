#pragma once

#include "tests/masterdata/MasterDataTest.h"
#include "tests/support/PickerAnswer.h"
#include "ui/FlexGrid.h"

#include <QAbstractItemView>

// Driving a document window: its grid, its boxes and a new document started from the picker.
namespace DocumentTest {

inline FlexGrid *grid(QWidget &window)
{
    return window.findChild<FlexGrid *>(QStringLiteral("flxMain"));
}

inline QAbstractItemView *documentList(QWidget &window)
{
    return window.findChild<QAbstractItemView *>(QStringLiteral("lstMain"));
}

// The entry selected in the document list, as it reads.
inline QString currentEntry(QWidget &window)
{
    return documentList(window)->currentIndex().data().toString();
}

inline QLineEdit *box(QWidget &window, const char *name)
{
    return window.findChild<QLineEdit *>(QLatin1String(name));
}

inline QStringList cells(QWidget &window, int row, std::initializer_list<int> cols)
{
    QStringList texts;
    for (int c : cols)
        texts << grid(window)->textMatrix(row, c);
    return texts;
}

inline void keyOnGrid(QWidget &window, int row, int col, Qt::Key key)
{
    grid(window)->setCurrentCell(row, col);
    QTest::keyClick(grid(window), key);
}

// Types a product code into the code column of a row and a quantity after it, by keys.
inline void typeLine(QWidget &window, int row, const QString &code, Qt::Key quantity)
{
    keyOnGrid(window, row, 0, Qt::Key(code.at(0).unicode()));
    QLineEdit *editor = box(window, "txtBuffProductID");
    QTest::keyClicks(editor, code.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(grid(window), quantity);
    QTest::keyClick(box(window, "txtBuffQty"), Qt::Key_Return);
}

// Ctrl+N with the party picker answered (an empty answer closes it).
inline void addNew(QWidget &window, const QString &party)
{
    PickerAnswer answer({party});
    MasterDataTest::press(window, Qt::Key_N, Qt::ControlModifier);
}

} // namespace DocumentTest
