#pragma once

#include "base/WaitPointer.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSet>

namespace ReportTest {

// What the user saw while a run went on: the progress dialogs shown and whether the pointer
// was busy when the grid took its rows.
class RunWatcher : public QObject
{
public:
    explicit RunWatcher(FlexGrid *grid) : m_grid(grid)
    {
        qApp->installEventFilter(this);
        connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
            busyAtFill = modUI::IsHourglass();
            ++resets;
        });
        connect(grid->model(), &QAbstractItemModel::layoutChanged, this,
                [this] { busyAtSort = modUI::IsHourglass(); });
    }

    QStringList dialogs;
    bool busyAtFill = false;
    bool busyAtSort = false;
    bool gridPaintedWhileRunning = false; // half-made rows shown behind the progress
    int resets = 0; // the grid emptied, then filled
    bool barMovedWhileReading = false; // the bar repainted, busy, between the two
    bool repaintedBeforeArrow = false; // the rows painted once the progress went, still busy

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QProgressDialog *>(watched))
                dialogs << dialog->labelText();
        if (event->type() == QEvent::Hide && qobject_cast<QProgressDialog *>(watched))
            m_progressGone = true;
        if (event->type() == QEvent::Paint && resets == 1)
            if (auto *bar = qobject_cast<QProgressBar *>(watched))
                barMovedWhileReading = barMovedWhileReading || bar->maximum() == 0;
        const bool gridPaint = watched == m_grid->viewport() ||
                               watched == m_grid->horizontalHeader()->viewport();
        if (event->type() == QEvent::Paint && gridPaint && modUI::IsHourglass() && m_progressGone)
            repaintedBeforeArrow = true;
        else if (event->type() == QEvent::Paint && gridPaint && modUI::IsHourglass() && !m_grabbing) {
            // What the grid would show now: anything but its plain background is half-made.
            m_grabbing = true;
            const QImage shown = static_cast<QWidget *>(watched)->grab().toImage();
            m_grabbing = false;
            QSet<QRgb> colours;
            for (int y = 0; y < shown.height(); y += 2)
                for (int x = 0; x < shown.width(); x += 2)
                    colours.insert(shown.pixel(x, y));
            if (colours.size() > 2)
                gridPaintedWhileRunning = true;
        }
        return false;
    }

private:
    FlexGrid *m_grid;
    bool m_grabbing = false;
    bool m_progressGone = false;
};

} // namespace ReportTest
