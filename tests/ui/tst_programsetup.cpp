// What the program sets up for every window: Qt's own texts in Traditional Chinese whatever the
// system's language, and an icon of its own.
#include "ui/ProgramSetUp.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

class tst_ProgramSetUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rightClickMenuInChinese();
    void iconOfItsOwn();
};

void tst_ProgramSetUp::initTestCase()
{
    QLocale::setDefault(QLocale::c()); // as under LANG=C.UTF-8
    modUI::ApplyProgramSetUp(*qApp);
}

void tst_ProgramSetUp::rightClickMenuInChinese()
{
    QLineEdit box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    QVERIFY(!texts.isEmpty());
    for (const QString &text : texts)
        QVERIFY2(!text.contains(QLatin1String("Undo")) && !text.contains(QLatin1String("Copy")) &&
                     !text.contains(QLatin1String("Paste")),
                 qPrintable(texts.join(QLatin1Char(' '))));
    QVERIFY2(texts.join(QString()).contains(QStringLiteral("複製")),
             qPrintable(texts.join(QLatin1Char(' '))));
}

void tst_ProgramSetUp::iconOfItsOwn()
{
    QVERIFY(!qApp->windowIcon().isNull());
    QVERIFY(qApp->windowIcon().availableSizes().contains(QSize(128, 128)));
}

QTEST_MAIN(tst_ProgramSetUp)
#include "tst_programsetup.moc"
