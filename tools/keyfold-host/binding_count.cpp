#include "keyfold-host/binding_count.h"

namespace keyfold_host {

std::string BindingCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " binding" : " bindings");
}

}  // namespace keyfold_host
