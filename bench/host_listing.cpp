#include "bench/host_listing.h"

namespace keyfold_bench {

std::optional<HostListing> ListThroughHost(const KfHostInterface& host, const std::string& folder) {
  const KfPathTable& path = *host.path;
  const KfBrowserTable& browser = *host.browser;

  KfPath* folderPath = path.CreateFromText(folder.c_str());
  KfBrowser* iterator = browser.Create();
  std::optional<HostListing> result;
  if (folderPath != nullptr && iterator != nullptr) {
    HostListing listing;
    browser.Init(iterator, folderPath, 0);
    while (browser.Next(iterator)) {
      ++listing.entries;
      if (browser.IsFolder(iterator)) {
        ++listing.folders;
        continue;
      }
      if (browser.IsHidden(iterator)) {
        ++listing.hidden;
        continue;
      }
      if (browser.IsPackage(iterator)) continue;
      KfPath* name = path.Create();
      if (name == nullptr) break;
      browser.GetFileName(iterator, name);
      ++listing.named;
      path.Destroy(name);
    }
    result = listing;
  }
  browser.Destroy(iterator);
  path.Destroy(folderPath);
  return result;
}

}  // namespace keyfold_bench
