/*
 * Assembles the host's function table by value: the caller's version, the structure's size in
 * bytes and a pointer to each group of functions.
 */
#include "hostkit/tables/host_state.h"
#include "hostkit/tables/tables.h"

namespace hostkit::detail {

KfHostInterface MakeInterfaceTable(int32_t version) {
  // Value-initialised, so a member without an assignment below is zero or null.
  KfHostInterface table{};
  table.version = version;
  table.size = static_cast<uint32_t>(sizeof(KfHostInterface));
  table.memory = MemoryTable();
  table.path = PathTable();
  table.string = StringTable();
  table.container = ContainerTable();
  table.file = FileTable();
  table.browser = BrowserTable();
  table.message = MessageTable();
  table.resource = ResourceTable();
  table.bitmap = BitmapTable();
  table.dialog = DialogTable();
  table.command = CommandTable();
  table.shortcut = ShortcutSetTable();
  return table;
}

}  // namespace hostkit::detail
