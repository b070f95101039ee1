// Lists that Windows gives as one text: names each ended by a NUL, with one
// more NUL after the last (GetUserPreferredUILanguages, and others like it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keyfold_host {

// Every name of the list, in order; a list cut short without its final NUL
// still gives every name it holds, and nothing after the empty name that
// ends it counts.
std::vector<std::wstring> NamesOfNulEndedList(std::wstring_view list);

}  // namespace keyfold_host
