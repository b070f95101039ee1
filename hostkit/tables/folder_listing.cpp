#include "hostkit/tables/folder_listing.h"

#include <algorithm>
#include <system_error>

#include "hostkit/path_rules.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace hostkit::detail {

namespace fs = std::filesystem;

namespace {

bool IsHidden(const fs::path& file, const std::string& name) {
  if (!name.empty() && name.front() == '.') return true;
#ifdef _WIN32
  DWORD attributes = GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
#else
  (void)file;
  return false;
#endif
}

}  // namespace

std::optional<std::vector<KfBrowser::Entry>> ListFolder(const fs::path& folder, FolderOrder order) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::vector<KfBrowser::Entry> entries;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return std::nullopt;
    KfBrowser::Entry entry;
    entry.name = paths::FromFileSystem(it->path().filename());
    std::error_code ignored;
    entry.folder = it->is_directory(ignored);
    entry.hidden = IsHidden(it->path(), entry.name);
    entries.push_back(std::move(entry));
  }
  if (error) return std::nullopt;
  if (order == FolderOrder::kByName) {
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
  }
  return entries;
}

}  // namespace hostkit::detail
