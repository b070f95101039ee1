// The host's rules for path texts (KfPath values are UTF-8 texts).
//
//  - Separators: '/' on Linux; '\' and '/' on Windows, where the host writes
//    '\' when it joins.
//  - Equality and the suffix test: byte for byte on Linux; on Windows
//    without regard to letter case in any script, as Windows' file systems
//    compare names (case_folding.h), and '\' equals '/'.
//  - The suffix is the text after the last dot of the last component. A dot
//    that starts the component (".profile") or a component "." or ".." has
//    none; setting a suffix there appends one.
//
// The host uses the rules of the platform it was built for
// (kPlatformPathStyle); both sets can be asked for on any platform.
// Pure functions, safe on any thread.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace hostkit {

enum class PathStyle { kPosix, kWindows };

// The rules of the system the host was built for: Windows where its paths
// are written with '\'.
inline constexpr PathStyle kPlatformPathStyle =
    std::filesystem::path::preferred_separator == '\\' ? PathStyle::kWindows : PathStyle::kPosix;

namespace paths {

inline bool IsSeparator(char c, PathStyle style = kPlatformPathStyle) {
  return c == '/' || (style == PathStyle::kWindows && c == '\\');
}
// `name` appended as a further component; `path` alone when `name` is empty
// and `name` alone when `path` is.
std::string Join(std::string_view path, std::string_view name,
                 PathStyle style = kPlatformPathStyle);
// The suffix replaced or appended; an empty suffix clears it.
std::string SetSuffix(std::string_view path, std::string_view suffix,
                      PathStyle style = kPlatformPathStyle);
std::string ClearSuffix(std::string_view path, PathStyle style = kPlatformPathStyle);
// The suffix without its dot; empty when there is none.
std::string Suffix(std::string_view path, PathStyle style = kPlatformPathStyle);
inline bool HasSuffix(std::string_view path, std::string_view suffix,
                      PathStyle style = kPlatformPathStyle);
// The last component (empty for a path that ends in a separator).
std::string FilePart(std::string_view path, PathStyle style = kPlatformPathStyle);
// The path without its last component; the root stays ("/x" gives "/",
// "C:\x" gives "C:\"); empty when there is no separator.
std::string FolderPart(std::string_view path, PathStyle style = kPlatformPathStyle);
// Equality under the Windows rules: letter case and the kind of separator
// do not count.
bool FoldedEqual(std::string_view a, std::string_view b);
inline bool Equal(std::string_view a, std::string_view b, PathStyle style = kPlatformPathStyle) {
  return style == PathStyle::kPosix ? a == b : FoldedEqual(a, b);
}

// The same rules without making new texts, for a host that changes path
// values in place: views into `path`, and Join appending to it.
inline std::string_view FilePartOf(std::string_view path, PathStyle style = kPlatformPathStyle);
inline std::string_view WithoutSuffix(std::string_view path, PathStyle style = kPlatformPathStyle);
// `name` must not be a view into `path`.
inline void AppendComponent(std::string& path, std::string_view name,
                            PathStyle style = kPlatformPathStyle);

// Between path texts and the file system (UTF-8 on both sides). On Windows,
// whose file names are UTF-16, a text that is not UTF-8 names no file: each
// byte of it that is not part of a UTF-8 sequence becomes "?", which no
// Windows file name holds, so the file services answer as for a file that
// cannot exist or be written.
std::filesystem::path ToFileSystem(std::string_view text);
std::string FromFileSystem(const std::filesystem::path& path);

// ---- inline: the host asks these of nearly every name it lists ---------------
namespace detail {

inline bool HasDrivePrefix(std::string_view path, PathStyle style) {
  return style == PathStyle::kWindows && path.size() >= 2 && path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(path[0]));
}
std::size_t LastSeparator(std::string_view path, PathStyle style);  // or npos

// Whether `text` holds `a` or `b`. Eight bytes at a time: a byte equal to
// `c` is a zero byte of word ^ cc...c, and a word has a zero byte exactly
// when (v - 0x01...01) & ~v & 0x80...80 is not zero.
inline bool HasAnyOf(std::string_view text, char a, char b) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  const auto hasZeroByte = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  const uint64_t as = kOnes * static_cast<unsigned char>(a);
  const uint64_t bs = kOnes * static_cast<unsigned char>(b);
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (hasZeroByte(word ^ as) || hasZeroByte(word ^ bs)) return true;
  }
  for (; i < text.size(); ++i) {
    if (text[i] == a || text[i] == b) return true;
  }
  return false;
}

// The last `c` in `text`, or npos; glibc's vectorised search where there is
// one.
inline std::size_t LastOf(std::string_view text, char c) {
#ifdef __GLIBC__
  const void* found = ::memrchr(text.data(), c, text.size());
  return found == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
#else
  return text.rfind(c);
#endif
}

// Where the last component starts.
inline std::size_t ComponentStart(std::string_view path, PathStyle style) {
  const std::size_t separator =
      style == PathStyle::kWindows ? LastSeparator(path, style) : LastOf(path, '/');
  if (separator != std::string_view::npos) return separator + 1;
  return HasDrivePrefix(path, style) ? 2 : 0;
}

// Whether a component starts at `at`: at the start of the path, after a
// separator, or after a drive prefix that no separator follows.
inline bool StartsComponent(std::string_view path, std::size_t at, PathStyle style) {
  if (at == 0) return true;
  if (IsSeparator(path[at - 1], style)) return true;
  return at == 2 && HasDrivePrefix(path, style);
}

// Where the dot of the last component's suffix is, or npos: the last dot of
// the last component, unless that dot starts the component (a dot-file,
// ".") or the component is "..". The path is searched once for the dot and
// once behind it.
inline std::size_t SuffixDot(std::string_view path, PathStyle style) {
  const std::size_t dot = LastOf(path, '.');
  if (dot == std::string_view::npos) return std::string_view::npos;
  const std::string_view after = path.substr(dot + 1);
  const bool separated = style == PathStyle::kWindows ? HasAnyOf(after, '/', '\\')
                                                      : after.find('/') != std::string_view::npos;
  if (separated || StartsComponent(path, dot, style)) return std::string_view::npos;
  const bool dotDot = dot + 1 == path.size() && path[dot - 1] == '.' && StartsComponent(path, dot - 1, style);
  return dotDot ? std::string_view::npos : dot;
}

bool SameText(std::string_view a, std::string_view b, PathStyle style);

}  // namespace detail

inline void AppendComponent(std::string& path, std::string_view name, PathStyle style) {
  if (name.empty()) return;
  if (path.empty()) {
    path.assign(name);
    return;
  }
  if (!IsSeparator(path.back(), style)) path += style == PathStyle::kWindows ? '\\' : '/';
  path += name;
}

inline std::string_view FilePartOf(std::string_view path, PathStyle style) {
  return path.substr(detail::ComponentStart(path, style));
}

inline std::string_view WithoutSuffix(std::string_view path, PathStyle style) {
  const std::size_t dot = detail::SuffixDot(path, style);
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}

inline bool HasSuffix(std::string_view path, std::string_view suffix, PathStyle style) {
  if (style == PathStyle::kPosix && !suffix.empty()) {
    // The path has the suffix only if it ends in "." and the suffix; then
    // that dot is the suffix's unless it starts the last component or the
    // suffix itself holds a dot or a separator. No search of the path.
    if (path.size() < suffix.size() + 2) return false;
    const std::size_t dot = path.size() - suffix.size() - 1;
    if (path[dot] != '.' || path.substr(dot + 1) != suffix) return false;
    return path[dot - 1] != '/' && !detail::HasAnyOf(suffix, '.', '/');
  }
  const std::size_t dot = detail::SuffixDot(path, style);
  if (dot == std::string_view::npos) return suffix.empty();
  return detail::SameText(path.substr(dot + 1), suffix, style);
}

}  // namespace paths
}  // namespace hostkit
