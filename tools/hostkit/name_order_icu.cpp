// The order from ICU's collator, where the build found ICU for its target.
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "hostkit/name_order_keys.h"

namespace hostkit::detail {

const bool kNameKeysFromPlatform = true;

namespace {

// The root rules, never the environment's locale, so a listing is the same
// on every machine. Secondary strength: letter case makes no difference,
// while an accent does, one step after the base letter ("Eta", "été",
// "ezra"). Runs of digits by value.
//
// One collator for the process, opened at first use and kept to the end:
// ICU's collators are safe to share between threads for keys and
// comparisons. Null when ICU cannot open it (its data missing); keys are
// then the names' bytes.
const UCollator* Collator() {
  static const UCollator* const collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open("root", &status);
    if (U_FAILURE(status)) return static_cast<UCollator*>(nullptr);
    ucol_setAttribute(opened, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(opened, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    if (U_FAILURE(status)) {
      ucol_close(opened);
      return static_cast<UCollator*>(nullptr);
    }
    return opened;
  }();
  return collator;
}

// A sort key takes about this many bytes per byte of a name; a longer key
// costs a second call.
constexpr std::size_t kKeyBytesPerNameByte = 3;

}  // namespace

NameKeys::NameKeys(std::span<const std::string_view> names) {
  starts_.reserve(names.size());
  const UCollator* collator = Collator();
  std::vector<UChar> text;  // one name in UTF-16, reused
  for (std::string_view name : names) {
    const std::size_t start = keys_.size();
    starts_.push_back(start);
    // ICU counts in int32_t; no file name comes near that.
    if (collator == nullptr || name.size() > INT32_MAX / kKeyBytesPerNameByte) {
      keys_.append(name);
      keys_.push_back('\0');
      continue;
    }
    // A UTF-8 name never takes more UTF-16 units than it has bytes. Bytes
    // that are not UTF-8 become U+FFFD; the bytes still set such names'
    // order among themselves.
    text.resize(std::max<std::size_t>(name.size(), 1));
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, name.data(),
                         static_cast<int32_t>(name.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) length = 0;
    auto room = static_cast<int32_t>(kKeyBytesPerNameByte * name.size() + 8);
    keys_.resize(start + room);
    auto key = [&] { return reinterpret_cast<uint8_t*>(keys_.data() + start); };
    int32_t needed = ucol_getSortKey(collator, text.data(), length, key(), room);
    if (needed > room) {
      keys_.resize(start + needed);
      needed = ucol_getSortKey(collator, text.data(), length, key(), needed);
    }
    // The key ends with its zero byte and holds no other.
    keys_.resize(start + std::max<int32_t>(needed, 0));
    if (needed <= 0) keys_.push_back('\0');
  }
}

NameKeyPrefix NameKeys::Prefix(std::size_t i) const {
  // The first bytes up to the key's zero, big-endian and padded with zeros,
  // which order as strcmp does.
  NameKeyPrefix prefix{};
  const char* key = Key(i);
  bool ended = false;
  for (std::uint64_t& part : prefix) {
    for (std::size_t k = 0; k < sizeof part; ++k) {
      ended = ended || *key == '\0';
      part = (part << 8) | (ended ? 0u : static_cast<unsigned char>(*key++));
    }
  }
  return prefix;
}

int NameKeys::CompareKeys(const char* a, const char* b) {
  // Sort keys compare as unsigned bytes, as strcmp does.
  const int order = std::strcmp(a, b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace hostkit::detail
