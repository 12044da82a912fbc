/*
 * Checks WithUnicodeLiterals, which adds an N before each single-quoted literal holding a
 * character outside ASCII. It leaves ASCII literals, literals already marked with N, and the rest
 * of the statement as they are.
 */
#include "data/UnicodeLiterals.h"

#include <QTest>

// What reaches SQL Server: literals outside ASCII as Unicode, everything else as composed.
class tst_UnicodeLiterals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void literals_data();
    void literals();
};

void tst_UnicodeLiterals::literals_data()
{
    QTest::addColumn<QString>("composed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("ascii stays") << "SELECT * FROM [BF_Supplier] WHERE (SupplierID = 'S001')"
                                 << "SELECT * FROM [BF_Supplier] WHERE (SupplierID = 'S001')";
    QTest::newRow("chinese") << QStringLiteral("UPDATE [BF_Supplier] SET SupplierName = '綠野農場' WHERE SupplierID = 'S1'")
                             << QStringLiteral("UPDATE [BF_Supplier] SET SupplierName = N'綠野農場' WHERE SupplierID = 'S1'");
    // The doubled apostrophe stays inside its literal, so only the first literal, holding a
    // non-ASCII character, gets the prefix.
    QTest::newRow("doubled apostrophe") << QStringLiteral("VALUES ('O''Brien 菜', 'x''y')")
                                        << QStringLiteral("VALUES (N'O''Brien 菜', 'x''y')");
    QTest::newRow("already unicode") << QStringLiteral("VALUES (N'菜')") << QStringLiteral("VALUES (N'菜')");
    // An N that ends a word such as IN is not a prefix, so another N is added.
    QTest::newRow("name ending in N") << QStringLiteral("WHERE IN'菜'") << QStringLiteral("WHERE INN'菜'");
    // An apostrophe inside square brackets starts no literal; a character outside the Basic
    // Multilingual Plane still counts as non-ASCII.
    QTest::newRow("bracketed apostrophe") << QStringLiteral("SELECT [a'b] FROM T WHERE x = '𠀋'")
                                          << QStringLiteral("SELECT [a'b] FROM T WHERE x = N'𠀋'");
    // A literal left open to the end of the text is still prefixed.
    QTest::newRow("unterminated") << QStringLiteral("SELECT '菜") << QStringLiteral("SELECT N'菜");
}

void tst_UnicodeLiterals::literals()
{
    QFETCH(QString, composed);
    QFETCH(QString, sent);
    QCOMPARE(WithUnicodeLiterals(composed), sent);
}

QTEST_APPLESS_MAIN(tst_UnicodeLiterals)
#include "tst_unicodeliterals.moc"
