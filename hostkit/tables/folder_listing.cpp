/*
 * Reads one folder into two buffers of the caller: a single string holding all names end to end,
 * and a vector of entries that refer to it by start and length. One of two platform versions of
 * ReadFolder fills both through Add; ListFolder then marks packages and puts the entries in the
 * order asked for. Only entries are moved or changed after the read, so their offsets into the
 * string stay right. When the read fails, both buffers are emptied and the answer is false.
 */
#include "hostkit/tables/folder_listing.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <system_error>

#include "hostkit/name_order.h"
#include "hostkit/path_rules.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#endif

namespace hostkit::detail {

namespace fs = std::filesystem;

namespace {

bool IsDotFile(std::string_view name) { return !name.empty() && name.front() == '.'; }

void Add(std::string& names, std::vector<KfBrowser::Entry>& entries, std::string_view name,
         bool folder, bool hidden) {
  KfBrowser::Entry entry;
  // Taken before the append below: with "ab" already stored, a new name "cde" gets start 2 and
  // length 3.
  entry.nameStart = names.size();
  entry.nameLength = name.size();
  entry.folder = folder;
  entry.hidden = hidden;
  names.append(name);
  entries.push_back(entry);
}

#ifdef _WIN32

bool HasHiddenAttribute(const fs::path& file) {
  DWORD attributes = GetFileAttributesW(file.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a failed query would
  // count as hidden.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

bool ReadFolder(const fs::path& folder, std::string& names, std::vector<KfBrowser::Entry>& entries) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return false;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return false;
    const std::string name = paths::FromFileSystem(it->path().filename());
    std::error_code ignored;
    Add(names, entries, name, it->is_directory(ignored),
        IsDotFile(name) || HasHiddenAttribute(it->path()));
  }
  // A failed increment makes the iterator equal to the end and so leaves the loop; this check
  // tells that from a finished listing.
  return !error;
}

#else

struct FolderCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// readdir and its entry types: a stat only where the type is a link (a
// link to a folder counts as a folder) or not known.
bool ReadFolder(const fs::path& folder, std::string& names, std::vector<KfBrowser::Entry>& entries) {
  std::unique_ptr<DIR, FolderCloser> dir(::opendir(folder.c_str()));
  if (dir == nullptr) return false;
  for (;;) {
    // readdir answers null both at the end and on failure, and sets errno only on failure. An old
    // errno, say from a failed fstatat on a dangling link, would otherwise turn a complete listing
    // into a failed one.
    errno = 0;
    const dirent* found = ::readdir(dir.get());
    if (found == nullptr) return errno == 0;
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = found->d_type == DT_DIR;
    if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
      struct stat status;
      // Flag 0 follows links. A link without a target fails here and is listed as no folder.
      isFolder = ::fstatat(::dirfd(dir.get()), found->d_name, &status, 0) == 0 &&
                 S_ISDIR(status.st_mode);
    }
    Add(names, entries, name, isFolder, IsDotFile(name));
  }
}

#endif

}  // namespace

bool ListFolder(const fs::path& folder, const HostOptions& options, std::string& names,
                std::vector<KfBrowser::Entry>& entries) {
  names.clear();
  entries.clear();
  if (!ReadFolder(folder, names, entries)) {
    names.clear();
    entries.clear();
    return false;
  }
  const std::string_view all = names;
  auto name = [all](const KfBrowser::Entry& entry) { return all.substr(entry.nameStart, entry.nameLength); };
  if (options.isPackage) {
    for (KfBrowser::Entry& entry : entries) {
      entry.package = entry.folder && options.isPackage(name(entry));
      // Cleared only after the line above has read it: a package counts as one item, not as a
      // folder.
      if (entry.package) entry.folder = false;
    }
  }
  const FolderOrder order = options.folderOrder;
  if (order == FolderOrder::kGiven) {
    // Place in the given order, then the bytes.
    auto place = [&](const KfBrowser::Entry& entry) {
      const auto& given = options.givenOrder;
      // A name not in the given order gets the place one past its end: with "b", "a" given, the
      // names a, b, c, d sort as b, a, c, d.
      return std::find(given.begin(), given.end(), name(entry)) - given.begin();
    };
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
      const auto placeA = place(a), placeB = place(b);
      return placeA != placeB ? placeA < placeB : name(a) < name(b);
    });
  } else if (order == FolderOrder::kByName) {
    std::sort(entries.begin(), entries.end(),
              [&](const auto& a, const auto& b) { return name(a) < name(b); });
  } else if (order == FolderOrder::kNatural) {
    std::vector<std::string_view> entryNames;
    entryNames.reserve(entries.size());
    for (const KfBrowser::Entry& entry : entries) entryNames.push_back(name(entry));
    std::vector<KfBrowser::Entry> sorted;
    sorted.reserve(entries.size());
    // The indices refer to the unsorted entries, so these stay untouched until the copy is
    // complete.
    for (std::size_t i : OrderOfNames(entryNames)) sorted.push_back(entries[i]);
    entries = std::move(sorted);
  }
  return true;
}

}  // namespace hostkit::detail
