#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// The text of one part of an .xlsx file (e.g. "xl/worksheets/sheet1.xml"), read with unzip.
inline QString WorkbookPart(const QString &path, const QString &part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// One cell of the first sheet as a spreadsheet reads it.
struct SheetCell
{
    bool number = false; // false: text (or blank)
    QString value;       // the number as written, or the text
    QString format;      // the number format code, "General" when none
    QString font;
};

// The cells of a written workbook's first sheet, by reference ("C9").
class WorkbookCells
{
public:
    explicit WorkbookCells(const QString &path)
    {
        readStrings(WorkbookPart(path, QStringLiteral("xl/sharedStrings.xml")));
        readStyles(WorkbookPart(path, QStringLiteral("xl/styles.xml")));
        readSheet(WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    }

    SheetCell cell(const QString &ref) const { return m_cells.value(ref); }
    // Every text of the sheet, one a line, whether kept in the shared table or in the cell.
    QString texts() const
    {
        QStringList texts;
        for (const SheetCell &cell : m_cells)
            if (!cell.number && !cell.value.isEmpty())
                texts << cell.value;
        return texts.join(QLatin1Char('\n'));
    }
    // The numbers of a column from one row to another.
    double sum(QChar column, int firstRow, int lastRow) const
    {
        double total = 0;
        for (int row = firstRow; row <= lastRow; ++row)
            total += cell(column + QString::number(row)).value.toDouble();
        return total;
    }

private:
    void readStrings(const QString &xml)
    {
        QXmlStreamReader reader(xml);
        QString text;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("si"))
                text.clear();
            else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
                text += reader.readElementText();
            else if (reader.isEndElement() && reader.name() == QLatin1String("si"))
                m_strings << text;
        }
    }

    void readStyles(const QString &xml)
    {
        QHash<int, QString> formats = {{0, "General"},  {1, "0"},        {2, "0.00"},
                                       {3, "#,##0"},    {4, "#,##0.00"}, {49, "@"}};
        QStringList fonts;
        bool inCellXfs = false;
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            reader.readNext();
            const auto name = reader.name();
            if (reader.isStartElement() && name == QLatin1String("numFmt"))
                formats.insert(reader.attributes().value("numFmtId").toInt(),
                               reader.attributes().value("formatCode").toString());
            else if (reader.isStartElement() && name == QLatin1String("font"))
                fonts << QString();
            else if (reader.isStartElement() && name == QLatin1String("name") && !fonts.isEmpty())
                fonts.last() = reader.attributes().value("val").toString();
            else if (name == QLatin1String("cellXfs"))
                inCellXfs = reader.isStartElement();
            else if (inCellXfs && reader.isStartElement() && name == QLatin1String("xf"))
                m_styles.append({formats.value(reader.attributes().value("numFmtId").toInt()),
                                 fonts.value(reader.attributes().value("fontId").toInt())});
        }
    }

    void readSheet(const QString &xml)
    {
        QXmlStreamReader reader(xml);
        QString ref;
        SheetCell current;
        QString type;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("c")) {
                ref = reader.attributes().value("r").toString();
                type = reader.attributes().value("t").toString();
                const auto style = m_styles.value(reader.attributes().value("s").toInt());
                current = {type.isEmpty() || type == QLatin1String("n"), QString(),
                           style.first, style.second};
            } else if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
                const QString v = reader.readElementText();
                current.value = type == QLatin1String("s") ? m_strings.value(v.toInt()) : v;
            } else if (reader.isStartElement() && reader.name() == QLatin1String("t")) {
                current.value += reader.readElementText(); // <is><t>…</t></is>, maybe in runs
            } else if (reader.isEndElement() && reader.name() == QLatin1String("c")) {
                if (current.value.isEmpty())
                    current.number = false;
                m_cells.insert(ref, current);
            }
        }
    }

    QStringList m_strings;
    QList<QPair<QString, QString>> m_styles; // number format and font of each cell style
    QHash<QString, SheetCell> m_cells;
};

// The texts of a written workbook's first sheet, one a line.
inline QString WorkbookTexts(const QString &path)
{
    return WorkbookCells(path).texts();
}
