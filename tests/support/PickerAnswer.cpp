/*
 * Answers modal pickers on a 2 ms timer that starts when the object is made. On each tick,
 * timerEvent takes the active modal window, records its name and caption, and takes the next
 * answer. choose then looks for that answer in the picker's tree list or grid, and the picker gets
 * cmdOK when a row was chosen and cmdCancel otherwise; a picker with neither button is closed.
 */
#include "tests/support/PickerAnswer.h"

#include "ui/FlexGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace {

bool choose(QWidget *picker, const QString &answer)
{
    // A tree list is matched only exactly, on its first column, with no further rows to load.
    if (auto *list = picker->findChild<QTreeWidget *>(QStringLiteral("lstvMain"))) {
        const QList<QTreeWidgetItem *> found = list->findItems(answer, Qt::MatchExactly, 0);
        if (found.isEmpty())
            return false;
        list->setCurrentItem(found.first());
        return true;
    }
    if (auto *grid = picker->findChild<FlexGrid *>(QStringLiteral("flxMain"))) {
        // A long list shows its first rows; going to its last row reads more, as Ctrl+End does.
        for (int searched = grid->fixedRows(); searched < grid->rows();) {
            for (int row = searched; row < grid->rows(); ++row)
                if (grid->textMatrix(row, 0).trimmed() == answer) {
                    grid->setCurrentCell(row, 0);
                    return true;
                }
            searched = grid->rows();
            grid->setCurrentCell(grid->rows() - 1, 0);
        }
    }
    return false;
}

} // namespace

PickerAnswer::PickerAnswer(QStringList answers)
    : m_answers(std::move(answers)), m_timer(startTimer(2))
{
}

void PickerAnswer::timerEvent(QTimerEvent *)
{
    QWidget *picker = QApplication::activeModalWidget();
    if (!picker || !picker->isVisible())
        return;
    shown << picker->objectName() + QLatin1Char('|') + picker->windowTitle();
    // Both an empty answer and running out of answers lead to the cancel button.
    const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    const bool chosen = !answer.isEmpty() && choose(picker, answer);
    auto *button = picker->findChild<QPushButton *>(chosen ? QStringLiteral("cmdOK")
                                                           : QStringLiteral("cmdCancel"));
    if (button)
        button->click();
    else
        picker->close();
}
