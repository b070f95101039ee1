// A build without a line editor (32-bit Linux, whose libedit is not
// installed beside the 64-bit one): the prompt reads plain lines.
#include "keyfold-host/line_reader.h"

namespace keyfold_host {

std::unique_ptr<LineReader> MakeTerminalLineReader(std::ostream&) { return nullptr; }

}  // namespace keyfold_host
