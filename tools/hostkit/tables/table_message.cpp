// message: message boxes and questions, answered by the User
// (User::ShowMessageBox). The kinds and answer codes are those of the Windows
// message box.
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::message_functions {

int32_t KF_CDECL Show(const KfString* text, int32_t kind) {
  return Serve<int32_t>(
      Fn::message_Show,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), text), Number(kind)}; },
      [&](HostState& host) -> int32_t {
        const std::string shown = Live(host, text).text;
        return host.user.ShowMessageBox(shown, kind);
      },
      [](int32_t code) { return Number(code); });
}

}  // namespace hostkit::detail::message_functions
