// message: message boxes and questions, answered by the User. The kinds and
// answer codes are those of the Windows message box: the low four bits of the
// kind choose the buttons; Yes/No (4) and Yes/No/Cancel (3) ask a question,
// every other kind shows a message with one OK button.
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::message_functions {

int32_t KF_CDECL Show(const KfString* text, int32_t kind) {
  return Serve<int32_t>(
      Fn::message_Show,
      [&] { return std::vector<std::string>{Describe(*CurrentHost(), text), Number(kind)}; },
      [&](HostState& host) -> int32_t {
        const std::string shown = Live(host, ValueKind::kString, text).text;
        int32_t buttons = kind & 0xF;
        if (buttons == 4 || buttons == 3) {
          return host.user.AskYesNo(shown) ? KF_ANSWER_YES : KF_ANSWER_NO;
        }
        host.user.ShowMessage(shown);
        return KF_ANSWER_OK;
      },
      [](int32_t code) { return Number(code); });
}

}  // namespace hostkit::detail::message_functions
