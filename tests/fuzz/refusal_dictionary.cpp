// Prints libFuzzer's dictionary of the names a refusal step of the fuzz
// target takes: every function that any host may refuse, from hostkit's one
// list, one quoted entry a line. The build writes it beside the fuzzer.
#include <cstdio>

#include "hostkit/table_functions.h"

int main() {
  for (const hostkit::TableFunction& function : hostkit::kTableFunctions) {
    if (function.refusal != hostkit::FunctionRefusal::kAnyHost) continue;
    std::printf("\"%.*s\"\n", static_cast<int>(function.name.size()), function.name.data());
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
