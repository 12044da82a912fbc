/*
 * Wraps a text that could turn the direction of the words around it in a first-strong isolate and
 * its closing pop, and returns any other text as it is. Pops without a matching opener are
 * dropped, and unclosed isolates are closed before the outer pop.
 */
#include "ui/IsolatedText.h"

#include <algorithm>

namespace modUI {
namespace {

constexpr QChar FirstStrongIsolate(0x2068);
constexpr QChar PopDirectionalIsolate(0x2069);

bool turnsDirection(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

bool opensIsolate(char32_t c)
{
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI;
}

} // namespace

QString IsolatedText(const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    // Texts without such characters come back unchanged.
    if (std::none_of(characters.begin(), characters.end(),
                     [](uint c) { return turnsDirection(char32_t(c)); }))
        return text;
    QString inside;
    int open = 0;
    for (uint c : characters) {
        if (opensIsolate(char32_t(c))) {
            ++open;
        } else if (QChar::direction(char32_t(c)) == QChar::DirPDI) {
            // A pop with no opener inside the text is dropped.
            if (open == 0)
                continue; // it would close the isolate around the text
            --open;
        }
        inside.append(QStringView(QChar::fromUcs4(char32_t(c))));
    }
    // For example, a text with two openers and one pop gets one more pop, so the last pop closes
    // the outer isolate.
    inside.append(QString(open, PopDirectionalIsolate));
    return FirstStrongIsolate + inside + PopDirectionalIsolate;
}

} // namespace modUI
