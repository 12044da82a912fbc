#include "reports/modVBA_Excel.h"

#include "base/ExportFolder.h"
#include "base/MsgBox.h"
#include "reports/SheetWriter.h"
#include "ui/FlexGrid.h"
#include "ui/ProgressWindow.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QFileInfo>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <algorithm>

namespace modVBA_Excel {
namespace {

bool exported(qint32 mask, int col)
{
    return mask == 0 || (col < 32 && (mask >> col) & 1);
}

// A header as designed, without the mark of the column the grid is sorted by.
QString withoutSortMark(QString header)
{
    if (header.endsWith(QStringLiteral("△")) || header.endsWith(QStringLiteral("▽")))
        header.chop(1);
    return header;
}

// A file of its own for every export, also for two of one report in the same second.
QString newWorkbookPath(const QString &folder, const QString &name)
{
    const QString stem = folder + QLatin1Char('/') + name + QLatin1Char('_') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = stem + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".xlsx");
    return path;
}

QString failureDescription(int error, const QString &folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("無法在資料夾「%1」建立活頁簿檔案，請確認資料夾存在且可寫入。")
            .arg(where);
    default:
        return QStringLiteral("活頁簿無法寫入資料夾「%1」。").arg(where);
    }
}

// The grid's rows and columns that go out: the columns of the mask, the rows up to the first
// whose successor is blank in all of them. Headers lose the sort mark.
SheetBlock exportedBlock(FlexGrid *grid, qint32 mask)
{
    QList<int> columns;
    for (int c = 0; c < grid->cols(); ++c)
        if (exported(mask, c))
            columns << c;
    int rows = 0;
    while (rows < grid->rows()) {
        ++rows;
        const bool nextHasText =
            rows < grid->rows() && std::any_of(columns.begin(), columns.end(), [&](int c) {
                return !grid->textMatrix(rows, c).isEmpty();
            });
        if (!nextHasText)
            break;
    }
    const int fixedRows = grid->fixedRows();
    return {rows, int(columns.size()), fixedRows, [grid, columns, fixedRows](int row, int col) {
                const QString text = grid->textMatrix(row, columns.at(col));
                return row < fixedRows ? withoutSortMark(text) : text;
            }};
}

// The sheet written with a progress window for a big grid, which keeps repainting while the
// file is packed; the library's error, 0 when none. Stopped by the user, no file is made.
int writeWorkbook(const QString &path, const SheetBlock &block, const ExportSettings &settings,
                  bool &stopped)
{
    ProgressWindow progress(QStringLiteral("列印"), QStringLiteral("Excel轉檔中…"), block.rows,
                            ProgressWindow::WorthShowing, ProgressWindow::Stop::ByUser);
    SheetWriter sheet(path, settings);
    sheet.write(block, [&progress](int rows) { return progress.advance(rows); });
    stopped = progress.stopped();
    if (stopped) {
        sheet.abandon();
        return LXW_NO_ERROR;
    }
    progress.setLabel(QStringLiteral("活頁簿存檔中…"));
    const int error = progress.runAside([&sheet] { return sheet.close(); }); // a while
    stopped = progress.stopped(); // while packed: the file goes again
    if (stopped)
        QFile::remove(path);
    return stopped ? LXW_NO_ERROR : error;
}

} // namespace

bool GridHasData(FlexGrid *grid)
{
    const int first = grid->fixedRows();
    if (grid->rows() > first && grid->cols() > 1 &&
        (!grid->textMatrix(first, 1).isEmpty() || !grid->textMatrix(first, 0).isEmpty()))
        return true;
    modUI::MsgBox(QStringLiteral("無資料，無法列印！"), modUI::Exclamation,
                  QStringLiteral("列印"));
    return false;
}

PageLayout PageLayoutFor(int width)
{
    struct Step
    {
        int upTo;
        bool landscape;
        int zoom;
    };
    static const Step steps[] = {{550, false, 100}, {565, false, 98}, {594, false, 95},
                                 {610, false, 90},  {624, false, 87}, {653, false, 85},
                                 {809, true, 100},  {848, true, 93},  {887, true, 90},
                                 {926, true, 85},   {1033, true, 80}, {1141, true, 70}};
    for (const Step &step : steps)
        if (width <= step.upTo)
            return {step.landscape, step.zoom};
    return {true, 100};
}

QString subConverExcel(FlexGrid *grid, const ExportSettings &settings)
{
    if (!GridHasData(grid))
        return {};
    const QString folder = modSystem::ExportFolder();
    const QString path = newWorkbookPath(folder, settings.name);
    bool stopped = false;
    const int error =
        writeWorkbook(path, exportedBlock(grid, settings.columnMask), settings, stopped);
    if (stopped)
        return {};
    if (error != LXW_NO_ERROR) {
        modUI::MsgBox(failureDescription(error, folder) + QLatin1Char('\n') +
                          QStringLiteral("modExcel.GridToSheet"),
                      modUI::Critical, QString::number(error));
        return {};
    }
    modUI::MsgBox(QStringLiteral("Excel轉檔列印結束") + QLatin1Char('\n') +
                      QStringLiteral("活頁簿已存於：") + QDir::toNativeSeparators(path),
                  modUI::Information, QStringLiteral("列印"));
    if (qEnvironmentVariable("VERDALO_NO_OPEN") != QLatin1String("1"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return path;
}

} // namespace modVBA_Excel
