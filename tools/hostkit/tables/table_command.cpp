// command: registration of a plug-in's commands (CommandRegistry).
#include "hostkit/tables/service.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail::command_functions {

// Gathers what a plug-in says about a command into a RegisteredCommand and gives it to the host's
// command registry, whose answer becomes the result. Of the icon only its loaded flag goes in,
// while `object` and `hooks` are passed on as pointers.
KfBool KF_CDECL Register(int32_t id, const KfString* name, int32_t info, const KfBitmap* icon,
                         const KfString* help, void* object, const KfCommandHooks* hooks) {
  return Serve<KfBool>(
      Fn::command_Register,
      [&] {
        HostState& host = *CurrentHost();
        return std::vector<std::string>{Number(id),
                                        Describe(host, name),
                                        Number(info),
                                        DescribeHandle(host, icon),
                                        Describe(host, help),
                                        object == nullptr ? "NULL" : "object",
                                        hooks == nullptr ? "NULL" : "hooks"};
      },
      [&](HostState& host) -> KfBool {
        RegisteredCommand command;
        command.id = id;
        command.name = Live(host, name).text;
        command.info = info;
        command.help = Live(host, help).text;
        // A command may come without an icon; one that comes must be live.
        command.hasIcon = icon != nullptr && Live(host, icon).loaded;
        // Null hooks break the contract and raise a Violation, while a null object merely answers
        // FALSE. As hooks are tested first, a call with both null is a Violation. In either case
        // nothing reaches the registry.
        if (hooks == nullptr) throw Violation("null hooks");
        if (object == nullptr) return 0;
        return host.commands.Add(std::move(command), object, hooks);
      },
      Bool);
}

}  // namespace hostkit::detail::command_functions
