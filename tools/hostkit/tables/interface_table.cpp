#include "hostkit/tables/host_state.h"
#include "hostkit/tables/tables.h"

#include <cstddef>
#include <string_view>

namespace hostkit::detail {

namespace {

// The sub-tables, under the names of KfHostInterface's fields.
struct SubTables {
  KfMemoryTable memory;
  KfPathTable path;
  KfStringTable string;
  KfContainerTable container;
  KfFileTable file;
  KfBrowserTable browser;
  KfMessageTable message;
  KfResourceTable resource;
  KfBitmapTable bitmap;
  KfDialogTable dialog;
  KfCommandTable command;
  KfShortcutTable shortcut;
};

// How many functions the list has for `table`.
constexpr std::size_t Listed(std::string_view table) {
  std::size_t count = 0;
  for (const TableFunction& function : kTableFunctions) {
    if (function.name.substr(0, function.name.find('.')) == table) ++count;
  }
  return count;
}

// A sub-table holds function pointers alone: one the list leaves out would
// stay null in the table handed to the plug-in.
#define HOSTKIT_CHECK_TABLE(table)                                             \
  static_assert(sizeof(SubTables::table) == Listed(#table) * sizeof(void (*)()), \
                "table_functions.h lists every function of the " #table " table");
HOSTKIT_CHECK_TABLE(memory)
HOSTKIT_CHECK_TABLE(path)
HOSTKIT_CHECK_TABLE(string)
HOSTKIT_CHECK_TABLE(container)
HOSTKIT_CHECK_TABLE(file)
HOSTKIT_CHECK_TABLE(browser)
HOSTKIT_CHECK_TABLE(message)
HOSTKIT_CHECK_TABLE(resource)
HOSTKIT_CHECK_TABLE(bitmap)
HOSTKIT_CHECK_TABLE(dialog)
HOSTKIT_CHECK_TABLE(command)
HOSTKIT_CHECK_TABLE(shortcut)
#undef HOSTKIT_CHECK_TABLE
// ... and SubTables holds every sub-table of the interface.
static_assert(sizeof(KfHostInterface) ==
                  offsetof(KfHostInterface, memory) + 12 * sizeof(const KfMemoryTable*),
              "SubTables and MakeInterfaceTable know every sub-table");

const SubTables kSubTables = [] {
  SubTables tables{};
#define HOSTKIT_WIRE_FUNCTION(table, function, calls, refusal) \
  tables.table.function = table##_functions::function;
  HOSTKIT_TABLE_FUNCTIONS(HOSTKIT_WIRE_FUNCTION)
#undef HOSTKIT_WIRE_FUNCTION
  return tables;
}();

}  // namespace

KfHostInterface MakeInterfaceTable(int32_t version) {
  KfHostInterface table{};
  table.version = version;
  table.size = static_cast<uint32_t>(sizeof(KfHostInterface));
  table.memory = &kSubTables.memory;
  table.path = &kSubTables.path;
  table.string = &kSubTables.string;
  table.container = &kSubTables.container;
  table.file = &kSubTables.file;
  table.browser = &kSubTables.browser;
  table.message = &kSubTables.message;
  table.resource = &kSubTables.resource;
  table.bitmap = &kSubTables.bitmap;
  table.dialog = &kSubTables.dialog;
  table.command = &kSubTables.command;
  table.shortcut = &kSubTables.shortcut;
  return table;
}

}  // namespace hostkit::detail
