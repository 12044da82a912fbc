// Pages of a statement ordered by a key: the same select list, FROM, WHERE and grouping, a
// condition on the key, and an order an index on the grouping can serve.
#include "data/PagedStatement.h"

#include <QTest>

class tst_PagedStatement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pages_data();
    void pages();
    void notPaged_data();
    void notPaged();
    void keyColumn_data();
    void keyColumn();
    void reversed();
};

// Each row gives a statement ordered by one key, then the expected next page after key K1, the
// page before it, and the count of rows before it.
void tst_PagedStatement::pages_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("countBefore");

    // With GROUP BY, the page's order adds the remaining grouping columns after the key, and the
    // page before turns every column DESC. The count selects only the key as PagedKey inside the
    // grouped subquery.
    QTest::newRow("grouped list")
        << "SELECT H.OrderID + '' + CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS ListField, "
           "H.OrderID AS BoundColumn FROM [OR_HeadCustomerOrder] AS H INNER JOIN "
           "[OR_DetailCustomerOrder] AS D ON H.OrderID = D.OrderID GROUP BY H.OrderID, H.Active "
           "ORDER BY H.OrderID "
        << "SELECT TOP 50 H.OrderID + '' + CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS "
           "ListField, H.OrderID AS BoundColumn FROM [OR_HeadCustomerOrder] AS H INNER JOIN "
           "[OR_DetailCustomerOrder] AS D ON H.OrderID = D.OrderID WHERE (H.OrderID > 'K1') "
           "GROUP BY H.OrderID, H.Active ORDER BY H.OrderID, H.Active "
        << "SELECT TOP 50 H.OrderID + '' + CASE H.Active WHEN 0 THEN '（作廢）' ELSE '' END AS "
           "ListField, H.OrderID AS BoundColumn FROM [OR_HeadCustomerOrder] AS H INNER JOIN "
           "[OR_DetailCustomerOrder] AS D ON H.OrderID = D.OrderID WHERE (H.OrderID < 'K1') "
           "GROUP BY H.OrderID, H.Active ORDER BY H.OrderID DESC, H.Active DESC "
        << "SELECT COUNT(*) FROM (SELECT H.OrderID AS PagedKey FROM [OR_HeadCustomerOrder] AS H "
           "INNER JOIN [OR_DetailCustomerOrder] AS D ON H.OrderID = D.OrderID WHERE H.OrderID < "
           "'K1' GROUP BY H.OrderID, H.Active ) AS PagedRows";
    // An existing WHERE is wrapped in parentheses and ANDed with the key condition. The count
    // drops the select list and keeps only the key.
    QTest::newRow("a condition of its own, an apostrophe in the key")
        << "SELECT P.ProductID AS 產品編號, dbo.FORMAT(P.Price, '###,##0') AS 售價 "
           "FROM [BF_Product] AS P WHERE (P.InActive <> 1) OR (P.InActive IS NULL) "
           "ORDER BY P.ProductID"
        << "SELECT TOP 50 P.ProductID AS 產品編號, dbo.FORMAT(P.Price, '###,##0') AS 售價 FROM "
           "[BF_Product] AS P WHERE ((P.InActive <> 1) OR (P.InActive IS NULL)) AND "
           "(P.ProductID > 'K1') ORDER BY P.ProductID "
        << "SELECT TOP 50 P.ProductID AS 產品編號, dbo.FORMAT(P.Price, '###,##0') AS 售價 FROM "
           "[BF_Product] AS P WHERE ((P.InActive <> 1) OR (P.InActive IS NULL)) AND "
           "(P.ProductID < 'K1') ORDER BY P.ProductID DESC "
        << "SELECT COUNT(*) FROM (SELECT P.ProductID AS PagedKey FROM [BF_Product] AS P WHERE "
           "((P.InActive <> 1) OR (P.InActive IS NULL)) AND (P.ProductID < 'K1') ) AS PagedRows";
    // "ORDER BY" inside brackets and " WHERE " inside quotes must not be read as clauses, so the
    // key condition lands after the real FROM.
    QTest::newRow("keywords inside quotes and brackets stay")
        << "SELECT N.Note AS [ORDER BY], ' WHERE ' AS W FROM [T] AS N ORDER BY N.Note "
        << "SELECT TOP 50 N.Note AS [ORDER BY], ' WHERE ' AS W FROM [T] AS N WHERE "
           "(N.Note > 'K1') ORDER BY N.Note "
        << "SELECT TOP 50 N.Note AS [ORDER BY], ' WHERE ' AS W FROM [T] AS N WHERE "
           "(N.Note < 'K1') ORDER BY N.Note DESC "
        << "SELECT COUNT(*) FROM (SELECT N.Note AS PagedKey FROM [T] AS N WHERE N.Note < 'K1' ) "
           "AS PagedRows";
}

void tst_PagedStatement::pages()
{
    QFETCH(QString, statement);
    QFETCH(QString, after);
    QFETCH(QString, before);
    QFETCH(QString, countBefore);
    // Every statement in pages_data can be paged, so isValid must hold before the page texts are
    // compared.
    const PagedStatement paged(statement);
    QVERIFY(paged.isValid());
    // after(key, inclusive, size): false gives "> key", and size 50 becomes TOP 50.
    QCOMPARE(paged.after(QStringLiteral("K1"), false, 50), after);
    QCOMPARE(paged.before(QStringLiteral("K1"), 50), before);
    QCOMPARE(paged.countBefore(QStringLiteral("K1")), countBefore);
    // countAfter differs from countBefore only in the direction of the comparison, so its expected
    // text is made by swapping < for >.
    QString countAfter = countBefore;
    countAfter.replace(QStringLiteral("< 'K1'"), QStringLiteral("> 'K1'"));
    QCOMPARE(paged.countAfter(QStringLiteral("K1")), countAfter);
    QString inclusive = after;
    // An inclusive after keeps the same text with ">=", so a page can start at the key itself.
    inclusive.replace(QStringLiteral("> 'K1'"), QStringLiteral(">= 'K1'"));
    QCOMPARE(paged.after(QStringLiteral("K1"), true, 50), inclusive);
    // The key is quoted as a SQL literal, so its apostrophe is doubled.
    QVERIFY(paged.after(QStringLiteral("K'1"), false, 50).contains(QStringLiteral("> 'K''1')")));
}

void tst_PagedStatement::notPaged_data()
{
    QTest::addColumn<QString>("statement");
    // Cases that cannot be paged: no ORDER BY, two order columns, a descending key, an existing
    // TOP, HAVING, and UNION.
    QTest::newRow("no order") << "SELECT A FROM [T] ";
    QTest::newRow("two keys") << "SELECT A, B FROM [T] ORDER BY A, B ";
    QTest::newRow("the product picker's two keys")
        << "SELECT P.ProductID AS 產品代碼, P.ProductName AS 產品名稱 FROM [BF_Product] AS P "
           "ORDER BY P.SupplierID, P.ProductCategoryID ";
    QTest::newRow("descending") << "SELECT A FROM [T] ORDER BY A DESC ";
    QTest::newRow("already a top") << "SELECT TOP 10 A FROM [T] ORDER BY A ";
    QTest::newRow("having") << "SELECT A FROM [T] GROUP BY A HAVING COUNT(*) > 1 ORDER BY A ";
    QTest::newRow("union") << "SELECT A FROM [T] UNION SELECT A FROM [U] ORDER BY A ";
}

void tst_PagedStatement::notPaged()
{
    QFETCH(QString, statement);
    const PagedStatement paged(statement);
    QVERIFY(!paged.isValid());
    QCOMPARE(paged.keyColumn(), -1); // read whole, never paged by an empty key
    // orderedBy on a statement that cannot be paged gives a statement that cannot be paged either.
    QVERIFY(!paged.orderedBy(0, false).isValid());
}

void tst_PagedStatement::keyColumn_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("column");
    // keyColumn is the index of the select-list column that is the key itself, counting from 0.
    QTest::newRow("first, aliased") << "SELECT H.OrderID AS 單據代碼, H.Note FROM [T] AS H "
                                       "ORDER BY H.OrderID " << 0;
    // The commas inside dbo.FORMAT(...) must not be taken for list separators, so H.OrderID is
    // column 1.
    QTest::newRow("after a call with commas")
        << "SELECT dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS D, H.OrderID FROM [T] AS H "
           "ORDER BY H.OrderID " << 1;
    // The key appears only inside an expression, so no column can feed the next page's key, and
    // the result is -1.
    QTest::newRow("only inside an expression")
        << "SELECT H.OrderID + 'x' AS L FROM [T] AS H ORDER BY H.OrderID " << -1;
}

void tst_PagedStatement::keyColumn()
{
    QFETCH(QString, statement);
    QFETCH(int, column);
    QCOMPARE(PagedStatement(statement).keyColumn(), column);
}

// Reversed, the order runs from its end: by the key alone, its pages and counts look the other
// way; by a column, it is the same order descending; reversed twice, it is itself again.
void tst_PagedStatement::reversed()
{
    // The WHERE is a plain condition, so first(50) keeps it as written. after() puts it in
    // parentheses to AND it with the key condition.
    const PagedStatement byKey(QStringLiteral(
        "SELECT N.Note AS 備註 FROM [T] AS N WHERE N.Active = 1 ORDER BY N.Note "));
    const PagedStatement back = byKey.reversed();
    // first(size) gives the opening page: TOP and the order, with no key condition. Reversed, the
    // order is DESC.
    QCOMPARE(back.first(50), QStringLiteral("SELECT TOP 50 N.Note AS 備註 FROM [T] AS N WHERE "
                                            "N.Active = 1 ORDER BY N.Note DESC "));
    // Reversed, "after" walks toward smaller keys, so the inclusive page uses <= K1.
    QCOMPARE(back.after(QStringLiteral("K1"), true, 50),
             QStringLiteral("SELECT TOP 50 N.Note AS 備註 FROM [T] AS N WHERE (N.Active = 1) AND "
                            "(N.Note <= 'K1') ORDER BY N.Note DESC "));
    // The page before, on the reversed statement, is the original's next page after K1.
    QCOMPARE(back.before(QStringLiteral("K1"), 50), byKey.after(QStringLiteral("K1"), false, 50));
    QCOMPARE(back.countBefore(QStringLiteral("K1")),
             QStringLiteral("SELECT COUNT(*) FROM (SELECT N.Note AS PagedKey FROM [T] AS N WHERE "
                            "(N.Active = 1) AND (N.Note > 'K1') ) AS PagedRows"));
    QCOMPARE(back.countAfter(QStringLiteral("K1")), byKey.countBefore(QStringLiteral("K1")));
    QCOMPARE(back.reversed().first(50), byKey.first(50));

    // Ordered by the key, OrderID; column 1 is the formatted date, used for orderedBy.
    const PagedStatement byDate(QStringLiteral(
        "SELECT H.OrderID, dbo.FORMAT(H.OrderDate, 'yyyy/mm/dd') AS D FROM [T] AS H "
        "ORDER BY H.OrderID "));
    // Both directions are tried: reversing an order by column 1 must equal asking for the opposite
    // direction directly.
    for (const bool descending : {false, true}) {
        const PagedStatement ordered = byDate.orderedBy(1, descending);
        QCOMPARE(ordered.reversed().first(50), byDate.orderedBy(1, !descending).first(50));
        // from(key, value, inclusive, size) is checked the same way, with a key and a column value
        // to start from.
        QCOMPARE(ordered.reversed().from(QStringLiteral("K1"), QStringLiteral("2026-01-02"), false, 50),
                 byDate.orderedBy(1, !descending)
                     .from(QStringLiteral("K1"), QStringLiteral("2026-01-02"), false, 50));
    }
}

QTEST_MAIN(tst_PagedStatement)
#include "tst_pagedstatement.moc"
