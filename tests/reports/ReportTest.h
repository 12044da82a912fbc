#pragma once

#include "tests/masterdata/MasterDataTest.h"
#include "ui/FlexGrid.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

// Reading a report window's grid.
namespace ReportTest {

inline FlexGrid *grid(QWidget &window)
{
    return window.findChild<FlexGrid *>(QStringLiteral("flxMain"));
}

// A column's texts below the header row.
inline QStringList column(QWidget &window, int col)
{
    QStringList texts;
    for (int r = 1; r < grid(window)->rows(); ++r)
        texts << grid(window)->textMatrix(r, col);
    return texts;
}

inline QStringList cells(QWidget &window, int row, std::initializer_list<int> cols)
{
    QStringList texts;
    for (int c : cols)
        texts << grid(window)->textMatrix(row, c);
    return texts;
}

inline QLineEdit *box(QWidget &window, const char *name)
{
    return window.findChild<QLineEdit *>(QLatin1String(name));
}

// The last workbook exported under a report's name (its time is in the file's name).
inline QString lastExport(const QTemporaryDir &dir, const QString &name)
{
    const QStringList files =
        QDir(dir.path()).entryList({name + QStringLiteral("_*.xlsx")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : dir.filePath(files.last());
}

// A billing window's party and period filled in.
inline void choose(QWidget &window, const char *codeBox, const QString &code, const QString &from,
                   const QString &to)
{
    box(window, codeBox)->setText(code);
    box(window, "txtDate1")->setText(from);
    box(window, "txtDate2")->setText(to);
}

// The boxes filled and F5.
inline void run(QWidget &window, const char *codeBox, const QString &code, const QString &from,
                const QString &to)
{
    choose(window, codeBox, code, from, to);
    MasterDataTest::press(window, Qt::Key_F5);
}

} // namespace ReportTest
