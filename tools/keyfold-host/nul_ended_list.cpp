/*
 * Cuts one wide text into its names, moving past one NUL at a time.
 */
#include "keyfold-host/nul_ended_list.h"

#include <algorithm>

namespace keyfold_host {

std::vector<std::wstring> NamesOfNulEndedList(std::wstring_view list) {
  std::vector<std::wstring> names;
  for (std::size_t start = 0; start < list.size();) {
    // Without a final NUL, npos is brought down to the list's size.
    const std::size_t end = std::min(list.find(L'\0', start), list.size());
    if (end == start) break;  // the empty name that ends the list
    names.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace keyfold_host
