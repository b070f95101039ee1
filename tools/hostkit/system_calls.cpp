// The table of system_calls.h, each row holding the system's own function.
#include "hostkit/system_calls.h"

namespace hostkit::os {

namespace {

// A function of this file per row, with the row's exact signature: the
// system's own may take variable arguments (open) or another calling
// convention (Windows on 32 bits), which a row cannot hold directly.
#define HOSTKIT_SYSTEM_CALL(name, result, parameters, arguments) \
  result System_##name parameters { return ::name arguments; }
HOSTKIT_SYSTEM_CALLS(HOSTKIT_SYSTEM_CALL)
#undef HOSTKIT_SYSTEM_CALL

}  // namespace

SystemCalls& Calls() {
  static constinit SystemCalls table{
#define HOSTKIT_SYSTEM_CALL_ROW(name, result, parameters, arguments) {#name, &System_##name, &System_##name},
      HOSTKIT_SYSTEM_CALLS(HOSTKIT_SYSTEM_CALL_ROW)
#undef HOSTKIT_SYSTEM_CALL_ROW
  };
  return table;
}

}  // namespace hostkit::os
