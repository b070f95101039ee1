#include "hostkit/path_rules.h"

#include <cctype>
#include <cstring>

namespace hostkit::paths {

namespace {

bool HasDrivePrefix(std::string_view path, PathStyle style) {
  return style == PathStyle::kWindows && path.size() >= 2 && path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(path[0]));
}

// The last `c` in `text`, or npos. The host asks this of every name it
// lists, so glibc's vectorised search is used where there is one.
std::size_t LastOf(std::string_view text, char c) {
#ifdef __GLIBC__
  const void* found = ::memrchr(text.data(), c, text.size());
  return found == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
#else
  return text.rfind(c);
#endif
}

// Where the last component starts.
std::size_t ComponentStart(std::string_view path, PathStyle style) {
  const std::size_t separator =
      style == PathStyle::kWindows ? path.find_last_of("/\\") : LastOf(path, '/');
  if (separator != std::string_view::npos) return separator + 1;
  return HasDrivePrefix(path, style) ? 2 : 0;
}

// Whether a component starts at `at`: at the start of the path, after a
// separator, or after a drive prefix that no separator follows.
bool StartsComponent(std::string_view path, std::size_t at, PathStyle style) {
  if (at == 0) return true;
  if (IsSeparator(path[at - 1], style)) return true;
  return at == 2 && HasDrivePrefix(path, style);
}

// Where the dot of the last component's suffix is, or npos: the last dot of
// the last component, unless that dot starts the component (a dot-file,
// ".") or the component is "..". The host asks this of every name it lists,
// so the path is searched once for the dot and once behind it.
std::size_t SuffixDot(std::string_view path, PathStyle style) {
  const std::size_t dot = LastOf(path, '.');
  if (dot == std::string_view::npos) return std::string_view::npos;
  const std::string_view after = path.substr(dot + 1);
  const bool separated = style == PathStyle::kWindows ? after.find_first_of("/\\") != std::string_view::npos
                                                      : after.find('/') != std::string_view::npos;
  if (separated || StartsComponent(path, dot, style)) return std::string_view::npos;
  const bool dotDot = dot + 1 == path.size() && path[dot - 1] == '.' && StartsComponent(path, dot - 1, style);
  return dotDot ? std::string_view::npos : dot;
}

char Folded(char c, PathStyle style) {
  if (style == PathStyle::kPosix) return c;
  if (c == '\\') return '/';
  // The cast matters: tolower is undefined for negative values, which bytes above 127 are where
  // char is signed.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameText(std::string_view a, std::string_view b, PathStyle style) {
  if (style == PathStyle::kPosix) return a == b;
  // Folding turns one byte into one byte, so texts of different lengths can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i], style) != Folded(b[i], style)) return false;
  }
  return true;
}

}  // namespace

std::string Join(std::string_view path, std::string_view name, PathStyle style) {
  std::string joined(path);
  AppendComponent(joined, name, style);
  return joined;
}

void AppendComponent(std::string& path, std::string_view name, PathStyle style) {
  if (name.empty()) return;
  if (path.empty()) {
    path.assign(name);
    return;
  }
  if (!IsSeparator(path.back(), style)) path += style == PathStyle::kWindows ? '\\' : '/';
  path += name;
}

std::string SetSuffix(std::string_view path, std::string_view suffix, PathStyle style) {
  // The old suffix goes first, so "a.txt" with "bak" gives "a.bak" and not "a.txt.bak"; an empty
  // suffix leaves no trailing dot.
  std::string bare = ClearSuffix(path, style);
  if (suffix.empty()) return bare;
  return bare + "." + std::string(suffix);
}

std::string ClearSuffix(std::string_view path, PathStyle style) {
  return std::string(WithoutSuffix(path, style));
}

std::string_view WithoutSuffix(std::string_view path, PathStyle style) {
  std::size_t dot = SuffixDot(path, style);
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}

std::string Suffix(std::string_view path, PathStyle style) {
  std::size_t dot = SuffixDot(path, style);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

bool HasSuffix(std::string_view path, std::string_view suffix, PathStyle style) {
  std::size_t dot = SuffixDot(path, style);
  if (dot == std::string_view::npos) return suffix.empty();
  return SameText(path.substr(dot + 1), suffix, style);
}

std::string FilePart(std::string_view path, PathStyle style) {
  return std::string(FilePartOf(path, style));
}

std::string_view FilePartOf(std::string_view path, PathStyle style) {
  return path.substr(ComponentStart(path, style));
}

std::string FolderPart(std::string_view path, PathStyle style) {
  std::size_t start = ComponentStart(path, style);
  if (start == 0) return std::string();
  std::size_t end = start;
  // Keep a separator that is the root ("/", "C:\") and drop any other.
  bool separated = IsSeparator(path[start - 1], style);
  // The root is three characters in "C:\" and one in "/". With its last component at 5, "/usr/lib"
  // gives "/usr"; "C:\a", with its component at 3, does not pass the root and keeps "C:\".
  std::size_t root = HasDrivePrefix(path, style) ? 3 : 1;
  if (separated && start > root) end = start - 1;
  return std::string(path.substr(0, end));
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  return SameText(a, b, PathStyle::kWindows);
}

std::filesystem::path ToFileSystem(std::string_view text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string FromFileSystem(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace hostkit::paths
