/*
 * Sorts grid rows by the texts of one column. flexSortOrder turns the sort setting into a key kind
 * and a direction, and keys each distinct text number once through keyOf. It then ranks the
 * distinct keys and places the rows with a counting pass, so rows of equal rank keep their order.
 * keyOf tries textToDate before flexTextToNumber, so dates and numbers share the one number field
 * that less compares after the group and before the text.
 */
#include "ui/FlexGridSort.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The order of the enumerators is what lets (setting - 1) / 2 pick them: settings 1 and 2 give
// Generic, 3 and 4 Numeric, 5 and 6 TextNoCase, and 7 and 8 Text.
enum class Kind { Generic, Numeric, TextNoCase, Text };

// Generic keys order empty texts, then numbers, then other texts, so that mixed columns still
// have one consistent order.
struct SortKey
{
    // Only Generic keys set this: 0 for an empty text, 1 for a date or number, 2 for any other
    // text. Keys of the other kinds all stay in group 0.
    int group = 0;
    double number = 0;
    QString text;
};

// A date written year/month/day (2026/11/2, 2026-11-02) as yyyymmdd, so that dates sort as
// dates, not as the texts 11/13 before 11/2.
bool textToDate(const QString &text, double *value)
{
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (QChar c : text) {
        // Only ASCII digits are counted, because unicode() - '0' gives the right value only for
        // them.
        if (c.isDigit() && c.unicode() < 128) {
            parts[part] = parts[part] * 10 + (c.unicode() - '0');
            // The year may have up to four digits and the month and day up to two, so a month
            // written 123 fails.
            if (++digits > (part == 0 ? 4 : 2))
                return false;
        } else if ((c == u'/' || c == u'-') && part < 2 && digits > 0) {
            // A separator needs digits before it, and at most two are taken, so "/11/2" and
            // "2026/11/2/" fail. The two separators may differ, as in 2026-11/2.
            ++part;
            digits = 0;
        } else {
            return false;
        }
    }
    // For example, 2026/11/2 gives 20260000 + 1100 + 2 = 20261102 and 2026/11/13 gives 20261113,
    // so the later date is the larger number.
    if (part != 2 || digits == 0 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
        return false;
    *value = parts[0] * 10000.0 + parts[1] * 100 + parts[2];
    return true;
}

SortKey keyOf(const QString &text, Kind kind)
{
    SortKey key;
    switch (kind) {
    case Kind::Numeric:
        // A text that is neither a date nor a number keeps 0, which flexTextToNumber also writes
        // on failure, so it sorts among the zeros.
        if (!textToDate(text.trimmed(), &key.number))
            flexTextToNumber(text, &key.number);
        break;
    case Kind::Generic:
        if (text.isEmpty())
            key.group = 0;
        else if (textToDate(text, &key.number) || flexTextToNumber(text, &key.number))
            key.group = 1;
        else
            key = {2, 0, text.toCaseFolded()};
        break;
    case Kind::TextNoCase:
        key.text = text.toCaseFolded();
        break;
    case Kind::Text:
        key.text = text;
        break;
    }
    return key;
}

bool less(const SortKey &a, const SortKey &b)
{
    if (a.group != b.group)
        return a.group < b.group;
    if (a.number != b.number)
        return a.number < b.number;
    // When neither key is less than the other, the two keys share a rank in flexSortOrder.
    return a.text < b.text;
}

} // namespace

bool flexTextToNumber(const QString &text, double *value)
{
    // Names and codes start with a letter: no number, and no conversion to find that out.
    const auto start = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
    // For example, " 1,234.5 " starts with a digit, is trimmed, loses its comma and reads as
    // 1234.5. Every comma goes, so "1,2,3" reads as 123. Results that are not finite are refused.
    if (start == text.cend() || !(start->isDigit() || *start == u'-' || *start == u'+' ||
                                  *start == u'.' || *start == u',')) {
        *value = 0.0;
        return false;
    }
    QString plain = text.trimmed();
    if (plain.contains(QLatin1Char(',')))
        plain.remove(QLatin1Char(','));
    bool ok = false;
    const double number = plain.toDouble(&ok);
    ok = ok && std::isfinite(number);
    *value = ok ? number : 0.0;
    return ok;
}

QVector<int> flexSortOrder(const QVector<quint32> &ids,
                          const std::function<QStringView(quint32)> &text, int sortSetting)
{
    QVector<int> order(ids.size());
    std::iota(order.begin(), order.end(), 0);
    // Settings outside 1 to 8, or no rows, give the identity order.
    if (sortSetting < 1 || sortSetting > 8 || ids.isEmpty())
        return order;
    const Kind kind = Kind((sortSetting - 1) / 2);
    const bool descending = sortSetting % 2 == 0;
    // Each distinct text is keyed once; its rank among the keys orders the rows.
    const quint32 largest = *std::max_element(ids.cbegin(), ids.cend());
    // distinctOf is indexed by text number and holds -1 until a number is first met. Rows with the
    // same number then share one key, so text() and keyOf run once for each distinct number.
    QVector<int> distinctOf(qsizetype(largest) + 1, -1);
    QVector<SortKey> keys;
    QVector<int> rowKey(ids.size());
    for (qsizetype row = 0; row < ids.size(); ++row) {
        int &distinct = distinctOf[ids.at(row)];
        if (distinct < 0) {
            distinct = int(keys.size());
            keys.append(keyOf(text(ids.at(row)).toString(), kind));
        }
        rowKey[row] = distinct;
    }
    QVector<int> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(),
              [&](int a, int b) { return less(keys.at(a), keys.at(b)); });
    QVector<int> rank(keys.size());
    int ranks = 0;
    // A rank grows only when a key is strictly greater than the one before it. Descending negates
    // the ranks, so the largest key gets the lowest rank.
    for (qsizetype i = 0; i < byKey.size(); ++i) {
        if (i > 0 && less(keys.at(byKey.at(i - 1)), keys.at(byKey.at(i))))
            ++ranks;
        rank[byKey.at(i)] = descending ? -ranks : ranks;
    }
    // lowest shifts the ranks to start at 0. For example, descending ranks 0, -1 and -2 have
    // lowest -2 and shift to 2, 1 and 0.
    const int lowest = descending ? -ranks : 0;
    // Rows of equal rank keep their order.
    QVector<int> start(ranks + 2, 0);
    for (const int key : rowKey)
        ++start[rank.at(key) - lowest + 1];
    for (qsizetype i = 1; i < start.size(); ++i)
        start[i] += start.at(i - 1);
    for (qsizetype row = 0; row < rowKey.size(); ++row)
        order[start[rank.at(rowKey.at(row)) - lowest]++] = int(row);
    return order;
}
