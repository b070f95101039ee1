// A build without a line editor (32-bit Linux, whose libedit is not
// installed beside the 64-bit one): the prompt reads plain lines.
#include "standin/line_reader.h"

namespace standin {

std::unique_ptr<LineReader> MakeTerminalLineReader(std::ostream&) { return nullptr; }

}  // namespace standin
