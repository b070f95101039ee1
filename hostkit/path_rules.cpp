#include "hostkit/path_rules.h"

#include <cctype>

namespace hostkit::paths {

namespace {

bool HasDrivePrefix(std::string_view path, PathStyle style) {
  return style == PathStyle::kWindows && path.size() >= 2 && path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(path[0]));
}

// Where the last component starts.
std::size_t ComponentStart(std::string_view path, PathStyle style) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1], style)) return i;
  }
  return HasDrivePrefix(path, style) ? 2 : 0;
}

// Where the dot of the last component's suffix is, or npos.
std::size_t SuffixDot(std::string_view path, PathStyle style) {
  std::size_t start = ComponentStart(path, style);
  std::string_view component = path.substr(start);
  if (component == "." || component == "..") return std::string_view::npos;
  std::size_t dot = component.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string_view::npos;
  return start + dot;
}

char Folded(char c, PathStyle style) {
  if (style == PathStyle::kPosix) return c;
  if (c == '\\') return '/';
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameText(std::string_view a, std::string_view b, PathStyle style) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i], style) != Folded(b[i], style)) return false;
  }
  return true;
}

}  // namespace

bool IsSeparator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::kWindows && c == '\\');
}

std::string Join(std::string_view path, std::string_view name, PathStyle style) {
  if (name.empty()) return std::string(path);
  if (path.empty()) return std::string(name);
  std::string joined(path);
  if (!IsSeparator(joined.back(), style)) joined += style == PathStyle::kWindows ? '\\' : '/';
  joined += name;
  return joined;
}

std::string SetSuffix(std::string_view path, std::string_view suffix, PathStyle style) {
  std::string bare = ClearSuffix(path, style);
  if (suffix.empty()) return bare;
  return bare + "." + std::string(suffix);
}

std::string ClearSuffix(std::string_view path, PathStyle style) {
  std::size_t dot = SuffixDot(path, style);
  return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string Suffix(std::string_view path, PathStyle style) {
  std::size_t dot = SuffixDot(path, style);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

bool HasSuffix(std::string_view path, std::string_view suffix, PathStyle style) {
  if (SuffixDot(path, style) == std::string_view::npos) return suffix.empty();
  return SameText(Suffix(path, style), suffix, style);
}

std::string FilePart(std::string_view path, PathStyle style) {
  return std::string(path.substr(ComponentStart(path, style)));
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

bool Equal(std::string_view a, std::string_view b, PathStyle style) {
  return SameText(a, b, style);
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
