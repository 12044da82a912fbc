#pragma once

#include <QString>

namespace modMain {

// The digit form older databases store: each character's code in the Traditional Chinese code
// page (a double-byte character's two bytes read as a signed 16-bit number), in decimal with at
// least two digits, one after another. Read only to let such a password log in once more.
QString EncodePassword(const QString &password);
// Reads two digits a character, so codes of three digits or negative ones don't come back.
QString DecodePassword(const QString &stored);

// The form a password is stored in: a salted Argon2id hash (at most 100 characters). The empty
// password is stored as the empty text: a hash of it would hide nothing anyone could not try.
QString HashPassword(const QString &password);
// Whether a typed password is the stored one: a hash, or the digit form (empty or Null being
// the empty password).
bool PasswordMatches(const QString &typed, const QString &stored);
// A stored form the next login that shows the password replaces with a fresh hash: a digit
// form, or a hash made with other limits.
bool PasswordNeedsNewHash(const QString &stored);

} // namespace modMain
