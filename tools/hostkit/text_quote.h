// Texts from the plug-in or the file system as the transcript shows them:
// one line each, whatever bytes they hold, and never anything a terminal
// would act on (move the cursor, retitle the window, clear the screen) or
// that would reorder the letters shown around it.
#pragma once

#include <string>
#include <string_view>

namespace hostkit {

// Control characters (C0 and DEL) as \xNN, so an escape sequence is shown
// and not obeyed; when the text is not UTF-8, every byte from 0x80 up as
// \xNN too. In UTF-8 text, the C1 controls (U+0080 to U+009F), the line
// and paragraph separators (U+2028, U+2029), which would start a line of
// their own, and the bidirectional marks, embeddings, overrides and
// isolates (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as
// \uNNNN. Anything else as it stands.
std::string Printable(std::string_view text);
// Printable, with \" and \\ escaped as well, in double quotes.
std::string Quoted(std::string_view text);

}  // namespace hostkit
