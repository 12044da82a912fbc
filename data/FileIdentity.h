#pragma once

#include <QString>

// Which file a path names now, or an empty text when it names none: a file removed, or put back
// or replaced by another meanwhile, has another identity than the one an open connection holds.
QString FileIdentity(const QString &path);
