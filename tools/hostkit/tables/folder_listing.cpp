#include "hostkit/tables/folder_listing.h"

#include <algorithm>
#include <string_view>

#include "hostkit/name_order.h"
#include "hostkit/platform.h"

namespace hostkit::detail {

namespace fs = std::filesystem;

namespace {

void Add(std::string& names, std::vector<KfBrowser::Entry>& entries, std::string_view name,
         bool folder, bool hidden) {
  KfBrowser::Entry entry;
  entry.nameStart = names.size();
  entry.nameLength = name.size();
  entry.folder = folder;
  entry.hidden = hidden;
  names.append(name);
  entries.push_back(entry);
}

// Copies the names into a new buffer in the order of `entries`. The
// iterator then reads them one after the other: in the order the folder
// gave them, a sorted listing of 100,000 names reached all over a buffer
// larger than the processor's caches, and fetching the names took 8% of a
// sub-menu build.
void LayOutInOrder(std::string& names, std::vector<KfBrowser::Entry>& entries) {
  std::string ordered;
  ordered.reserve(names.size());
  for (KfBrowser::Entry& entry : entries) {
    const std::size_t start = ordered.size();
    ordered.append(names, entry.nameStart, entry.nameLength);
    entry.nameStart = start;
  }
  names = std::move(ordered);
}

}  // namespace

bool ListFolder(const fs::path& folder, const HostOptions& options, std::string& names,
                std::vector<KfBrowser::Entry>& entries) {
  names.clear();
  entries.clear();
  std::error_code error;
  const bool read = platform::ListFolderEntries(
      folder, [&](std::string_view name, bool isFolder, bool hidden) { Add(names, entries, name, isFolder, hidden); },
      error);
  if (!read) {
    names.clear();
    entries.clear();
    return false;
  }
  const std::string_view all = names;
  auto name = [all](const KfBrowser::Entry& entry) { return all.substr(entry.nameStart, entry.nameLength); };
  if (options.isPackage) {
    for (KfBrowser::Entry& entry : entries) {
      entry.package = entry.folder && options.isPackage(name(entry));
      if (entry.package) entry.folder = false;
    }
  }
  const FolderOrder order = options.folderOrder;
  if (order == FolderOrder::kGiven) {
    // Place in the given order, then the bytes.
    auto place = [&](const KfBrowser::Entry& entry) {
      const auto& given = options.givenOrder;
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
    for (std::size_t i : OrderOfNames(entryNames)) sorted.push_back(entries[i]);
    entries = std::move(sorted);
  }
  if (order != FolderOrder::kAsListed) LayOutInOrder(names, entries);
  return true;
}

}  // namespace hostkit::detail
