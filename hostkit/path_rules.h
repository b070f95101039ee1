// The host's rules for path texts (KfPath values are UTF-8 texts).
//
//  - Separators: '/' on Linux; '\' and '/' on Windows, where the host writes
//    '\' when it joins.
//  - Equality and the suffix test: byte for byte on Linux; on Windows
//    without regard to ASCII letter case, and '\' equals '/'.
//  - The suffix is the text after the last dot of the last component. A dot
//    that starts the component (".profile") or a component "." or ".." has
//    none; setting a suffix there appends one.
//
// The host uses the rules of the platform it was built for
// (kPlatformPathStyle); both sets can be asked for on any platform.
// Pure functions, safe on any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hostkit {

enum class PathStyle { kPosix, kWindows };

#ifdef _WIN32
inline constexpr PathStyle kPlatformPathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kPlatformPathStyle = PathStyle::kPosix;
#endif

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
bool HasSuffix(std::string_view path, std::string_view suffix,
               PathStyle style = kPlatformPathStyle);
// The last component (empty for a path that ends in a separator).
std::string FilePart(std::string_view path, PathStyle style = kPlatformPathStyle);
// The path without its last component; the root stays ("/x" gives "/",
// "C:\x" gives "C:\"); empty when there is no separator.
std::string FolderPart(std::string_view path, PathStyle style = kPlatformPathStyle);
// Equality under the Windows rules: letter case and the kind of separator
// do not count.
bool FoldedEqual(std::string_view a, std::string_view b);
// Inline: the host compares a path on nearly every entry of a listing.
inline bool Equal(std::string_view a, std::string_view b, PathStyle style = kPlatformPathStyle) {
  return style == PathStyle::kPosix ? a == b : FoldedEqual(a, b);
}

// The same rules without making new texts, for a host that changes path
// values in place: views into `path`, and Join appending to it.
std::string_view FilePartOf(std::string_view path, PathStyle style = kPlatformPathStyle);
std::string_view WithoutSuffix(std::string_view path, PathStyle style = kPlatformPathStyle);
// `name` must not be a view into `path`.
void AppendComponent(std::string& path, std::string_view name,
                     PathStyle style = kPlatformPathStyle);

// Between path texts and the file system (UTF-8 on both sides).
std::filesystem::path ToFileSystem(std::string_view text);
std::string FromFileSystem(const std::filesystem::path& path);

}  // namespace paths
}  // namespace hostkit
