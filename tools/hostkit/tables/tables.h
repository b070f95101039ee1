// The functions of the host's table, declared from hostkit/table_functions.h:
// <table>.<function> is hostkit::detail::<table>_functions::<function>,
// defined in table_<table>.cpp, with the type of its field in the interface.
// Fn names each function by its place in the list.
#pragma once

#include "hostkit/tables/internal.h"

#include <cstddef>
#include <type_traits>

#include "host/host_interface.h"
#include "hostkit/table_functions.h"

namespace hostkit::detail {

enum class Fn : std::size_t {
#define HOSTKIT_FUNCTION_ID(table, function, calls, refusal) table##_##function,
  HOSTKIT_TABLE_FUNCTIONS(HOSTKIT_FUNCTION_ID)
#undef HOSTKIT_FUNCTION_ID
};

constexpr const TableFunction& InfoOf(Fn id) { return kTableFunctions[static_cast<std::size_t>(id)]; }

// The sub-table type behind KfHostInterface::<table>, e.g. KfPathTable.
template <typename Field>
using TableOf = std::remove_cv_t<std::remove_pointer_t<Field>>;

#define HOSTKIT_DECLARE_FUNCTION(table, function, calls, refusal)                          \
  namespace table##_functions {                                                           \
  extern std::remove_pointer_t<decltype(TableOf<decltype(KfHostInterface::table)>::function)> \
      function;                                                                           \
  }
HOSTKIT_TABLE_FUNCTIONS(HOSTKIT_DECLARE_FUNCTION)
#undef HOSTKIT_DECLARE_FUNCTION

}  // namespace hostkit::detail
