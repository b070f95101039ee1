// What the stand-in host needs from the platform's console and command line,
// so that names in any script reach the plug-in unchanged.
#pragma once

#include <string>
#include <vector>

namespace standin {

// Sets standard input and output up for UTF-8 text. On Windows: a console is
// read and written in UTF-16 and converted, so any letters typed or shown
// survive whatever the console's code page; pipes and files pass bytes
// unchanged (no CR added before LF, none taken away), so a transcript is the
// same bytes as on Linux. On Linux: the character type is taken from the
// environment (LANG, LC_ALL, LC_CTYPE), as the line editor reads letters by
// it; one that is not UTF-8 (unset, "C", a legacy code page) is replaced by
// C.UTF-8, as the host's names are UTF-8 whatever the environment says.
// Only the character type changes: numbers print as before.
// Call once, before anything is read or written.
void PrepareConsole();

// Whether standard input is a terminal or console, which shows what is typed.
bool StandardInputIsTerminal();

// The program's arguments after its name, as UTF-8 texts. On Windows they are
// taken from the UTF-16 command line, not from `argv`, whose texts are in the
// system's ANSI code page and lose every letter outside it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace standin
