// How the host's reports word a number of bindings, "1 binding" or
// "42 bindings", wherever a set, a file or the host's table is counted.
#pragma once

#include <cstddef>
#include <string>

namespace keyfold_host {

std::string BindingCount(std::size_t count);

}  // namespace keyfold_host
