#include "base/Password.h"

#include "base/DbError.h"

#include <iconv.h>
#include <sodium.h>

namespace modMain {
namespace {

const char *const CodePage = "CP950";
const QLatin1String HashPrefix("$argon2");

void startSodium()
{
    static const int started = sodium_init();
    if (started < 0)
        throw DbError(7, QStringLiteral("無法啟動密碼雜湊程式庫"),
                      QStringLiteral("modMain.HashPassword"));
}

bool isHash(const QString &stored) { return stored.startsWith(HashPrefix); }

// The character's bytes in the code page; '?' for one the code page lacks.
QByteArray ansiBytes(const QString &character)
{
    iconv_t cd = iconv_open(CodePage, "UTF-8");
    if (cd == iconv_t(-1))
        return QByteArray("?");
    QByteArray in = character.toUtf8();
    char out[8];
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out;
    size_t outLeft = sizeof out;
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1) || outPtr == out)
        return QByteArray("?");
    return QByteArray(out, int(outPtr - out));
}

QString fromAnsiByte(int code)
{
    if (code < 0x80)
        return QString(QChar(char16_t(code)));
    iconv_t cd = iconv_open("UTF-8", CodePage);
    if (cd == iconv_t(-1))
        return {};
    char in[1] = {char(code)};
    char out[8];
    char *inPtr = in;
    size_t inLeft = 1;
    char *outPtr = out;
    size_t outLeft = sizeof out;
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return QString::fromUtf8(out, int(outPtr - out));
}

} // namespace

QString EncodePassword(const QString &password)
{
    QString stored;
    for (qsizetype i = 0; i < password.size(); ++i) {
        // A character outside the basic plane travels as its surrogate pair.
        const qsizetype length = password.at(i).isHighSurrogate() && i + 1 < password.size() ? 2 : 1;
        const QByteArray bytes = ansiBytes(password.mid(i, length));
        i += length - 1;
        int code = quint8(bytes.at(0));
        if (bytes.size() >= 2)
            code = qint16(quint16((quint8(bytes.at(0)) << 8) | quint8(bytes.at(1))));
        stored += code >= 0 && code < 10 ? QStringLiteral("0%1").arg(code) : QString::number(code);
    }
    return stored;
}

QString DecodePassword(const QString &stored)
{
    QString password;
    for (qsizetype i = 0; i + 1 < stored.size(); i += 2) {
        bool ok = false;
        const int code = stored.mid(i, 2).toInt(&ok);
        if (ok)
            password += fromAnsiByte(code);
    }
    return password;
}

QString HashPassword(const QString &password)
{
    if (password.isEmpty())
        return {};
    startSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(7, QStringLiteral("記憶體不足，無法產生密碼雜湊"),
                      QStringLiteral("modMain.HashPassword"));
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QString &typed, const QString &stored)
{
    if (!isHash(stored))
        return EncodePassword(typed) == stored;
    startSodium();
    const QByteArray bytes = typed.toUtf8();
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size()))
        == 0;
}

bool PasswordNeedsNewHash(const QString &stored)
{
    if (stored.isEmpty())
        return false;
    if (!isHash(stored))
        return true;
    startSodium();
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(),
                                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0;
}

} // namespace modMain
