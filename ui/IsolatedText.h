#pragma once

#include <QString>

namespace modUI {

// A stored text as it goes into a caption beside the program's own words: a text that could
// turn the direction of what follows it (right-to-left letters, direction controls) comes back
// in an isolate of its own, balanced so that nothing inside closes it early; any other text
// comes back as it is.
QString IsolatedText(const QString &text);

} // namespace modUI
