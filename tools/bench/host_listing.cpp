/*
 * Walks a folder through the host's function tables and counts what the steps find. The three host
 * values are created first, checked together and destroyed on one shared path.
 */
#include "bench/host_listing.h"

namespace keyfold_bench {

std::optional<HostListing> ListThroughHost(const KfHostInterface& host, const std::string& folder) {
  const KfPathTable& path = *host.path;
  const KfBrowserTable& browser = *host.browser;

  KfPath* folderPath = path.CreateFromText(folder.c_str());
  KfBrowser* iterator = browser.Create();
  // One value takes each name in turn, as the plug-in's listing does.
  KfPath* name = path.Create();
  std::optional<HostListing> result;
  if (folderPath != nullptr && iterator != nullptr && name != nullptr) {
    HostListing listing;
    browser.Init(iterator, folderPath, 0);
    while (browser.Next(iterator)) {
      ++listing.entries;
      // The order decides the count: a hidden folder is counted as a folder and not as hidden.
      if (browser.IsFolder(iterator)) {
        ++listing.folders;
        continue;
      }
      if (browser.IsHidden(iterator)) {
        ++listing.hidden;
        continue;
      }
      // Packages raise only `entries`, so the other three counts together can be smaller than it.
      if (browser.IsPackage(iterator)) continue;
      if (browser.GetFileName(iterator, name)) ++listing.named;
    }
    result = listing;
  }
  path.Destroy(name);
  browser.Destroy(iterator);
  path.Destroy(folderPath);
  return result;
}

}  // namespace keyfold_bench
