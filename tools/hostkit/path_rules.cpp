#include "hostkit/path_rules.h"

#include <algorithm>

#include "hostkit/case_folding.h"
#include "hostkit/utf8.h"

namespace hostkit::paths {

namespace detail {

std::size_t LastSeparator(std::string_view path, PathStyle style) {
  return style == PathStyle::kWindows ? path.find_last_of("/\\") : path.rfind('/');
}

namespace {

char Folded(char c) {
  if (c == '\\') return '/';
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The text with every '\\' made '/'.
std::string ForwardSlashed(std::string_view text) {
  std::string slashed(text);
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  return slashed;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b, PathStyle style) {
  if (style == PathStyle::kPosix) return a == b;
  // ASCII, byte by byte, as far as both texts hold nothing else; names
  // beyond ASCII are compared from their first such byte on as Windows
  // compares them, letter case aside in every script.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (((static_cast<unsigned char>(a[i]) | static_cast<unsigned char>(b[i])) & 0x80) != 0) {
      return EqualIgnoringCase(ForwardSlashed(a.substr(i)), ForwardSlashed(b.substr(i)));
    }
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return a.size() == b.size();
}

}  // namespace detail

using detail::ComponentStart;
using detail::HasDrivePrefix;
using detail::SameText;
using detail::SuffixDot;

std::string Join(std::string_view path, std::string_view name, PathStyle style) {
  std::string joined(path);
  AppendComponent(joined, name, style);
  return joined;
}

std::string SetSuffix(std::string_view path, std::string_view suffix, PathStyle style) {
  std::string bare = ClearSuffix(path, style);
  if (suffix.empty()) return bare;
  return bare + "." + std::string(suffix);
}

std::string ClearSuffix(std::string_view path, PathStyle style) {
  return std::string(WithoutSuffix(path, style));
}

std::string Suffix(std::string_view path, PathStyle style) {
  std::size_t dot = SuffixDot(path, style);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string FilePart(std::string_view path, PathStyle style) {
  return std::string(FilePartOf(path, style));
}

std::string FolderPart(std::string_view path, PathStyle style) {
  std::size_t start = ComponentStart(path, style);
  if (start == 0) return std::string();
  std::size_t end = start;
  // Keep a separator that is the root ("/", "C:\") and drop any other.
  bool separated = IsSeparator(path[start - 1], style);
  std::size_t root = HasDrivePrefix(path, style) ? 3 : 1;
  if (separated && start > root) end = start - 1;
  return std::string(path.substr(0, end));
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  return SameText(a, b, PathStyle::kWindows);
}

std::filesystem::path ToFileSystem(std::string_view text) {
  // A path held in UTF-16 (Windows) cannot carry bytes that are not UTF-8.
  if (sizeof(std::filesystem::path::value_type) > 1 && !IsUtf8(text)) {
    std::string named;
    for (std::size_t i = 0; i < text.size();) {
      // The longest prefix from `i` that is a whole UTF-8 sequence.
      std::size_t length = 0;
      for (std::size_t n = 1; n <= 4 && i + n <= text.size(); ++n) {
        if (IsUtf8(text.substr(i, n))) length = n;
      }
      if (length == 0) {
        named += '?';
        ++i;
      } else {
        named += text.substr(i, length);
        i += length;
      }
    }
    return ToFileSystem(named);
  }
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string FromFileSystem(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace hostkit::paths
