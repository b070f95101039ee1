// The order from Explorer's own comparison.
#include "hostkit/windows_headers.h"
#include <shlwapi.h>

#include "hostkit/name_order_keys.h"
#include "hostkit/utf16.h"

namespace hostkit::detail {

const bool kNameKeysFromPlatform = true;

NameKeys::NameKeys(std::span<const std::string_view> names) {
  starts_.reserve(names.size());
  for (std::string_view name : names) {
    const std::size_t start = keys_.size();
    starts_.push_back(start);
    // Names come from the file system in UTF-16 and were made UTF-8; bytes
    // that are not UTF-8 become U+FFFD, and the bytes still set such names'
    // order among themselves.
    AppendUtf16(name, keys_);
    // StrCmpLogicalW reads up to the zero.
    keys_.push_back(L'\0');
  }
}

NameKeyPrefix NameKeys::Prefix(std::size_t) const { return {}; }

int NameKeys::CompareKeys(const wchar_t* a, const wchar_t* b) {
  return StrCmpLogicalW(a, b);
}

}  // namespace hostkit::detail
