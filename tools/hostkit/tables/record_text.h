// How a record of a call writes a truth value and a number, as an argument
// or an answer: the words of the interface's own C declarations.
#pragma once

#include "hostkit/tables/internal.h"

#include <cstdint>
#include <string>

#include "host/host_interface.h"

namespace hostkit::detail {

inline std::string Bool(KfBool value) { return value != 0 ? "TRUE" : "FALSE"; }
inline std::string Number(int64_t value) { return std::to_string(value); }

}  // namespace hostkit::detail
