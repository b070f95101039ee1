#include "hostkit/tables/host_state.h"
#include "hostkit/tables/tables.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace hostkit::detail {

namespace {

// The sub-tables, under the names of KfHostInterface's fields.
struct SubTables {
#define HOSTKIT_SUB_TABLE_MEMBER(table) TableOf<decltype(KfHostInterface::table)> table;
  HOSTKIT_SUB_TABLES(HOSTKIT_SUB_TABLE_MEMBER)
#undef HOSTKIT_SUB_TABLE_MEMBER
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
HOSTKIT_SUB_TABLES(HOSTKIT_CHECK_TABLE)
#undef HOSTKIT_CHECK_TABLE

// Where each listed sub-table's pointer sits in KfHostInterface.
constexpr std::size_t kSubTableOffsets[] = {
#define HOSTKIT_SUB_TABLE_OFFSET(table) offsetof(KfHostInterface, table),
    HOSTKIT_SUB_TABLES(HOSTKIT_SUB_TABLE_OFFSET)
#undef HOSTKIT_SUB_TABLE_OFFSET
};

// The list holds every sub-table pointer of the interface, in its order:
// from the field after `size` to the end, one pointer after the other.
constexpr bool ListsEverySubTable() {
  constexpr std::size_t pointer = sizeof(const KfMemoryTable*);
  if (kSubTableOffsets[0] != offsetof(KfHostInterface, size) + sizeof(KfHostInterface::size)) return false;
  for (std::size_t i = 0; i < std::size(kSubTableOffsets); ++i) {
    if (kSubTableOffsets[i] != kSubTableOffsets[0] + i * pointer) return false;
  }
  return sizeof(KfHostInterface) == kSubTableOffsets[0] + std::size(kSubTableOffsets) * pointer;
}
static_assert(ListsEverySubTable(), "HOSTKIT_SUB_TABLES lists every sub-table of KfHostInterface, in order");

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
#define HOSTKIT_WIRE_SUB_TABLE(name) table.name = &kSubTables.name;
  HOSTKIT_SUB_TABLES(HOSTKIT_WIRE_SUB_TABLE)
#undef HOSTKIT_WIRE_SUB_TABLE
  return table;
}

}  // namespace hostkit::detail
