/*
 * Walks one folder through a host iterator that the object creates and destroys. Init comes first,
 * then GetNext before each round of entry queries. Without an iterator these calls answer FALSE
 * and the host is not asked.
 */
#include "host/host_browse_files.h"

#include "host/host_table.h"

HostBrowseFiles::HostBrowseFiles() : browser(hostInterface->browser->Create()), started(FALSE) {}

HostBrowseFiles::~HostBrowseFiles() { hostInterface->browser->Destroy(browser); }

Bool HostBrowseFiles::Init(const HostPath& folder, Int32 flags) {
  if (browser == nullptr || !folder.HasHandle()) return FALSE;
  // Set before the host answers, so after a failed Init GetNext still asks the host, which then
  // answers FALSE.
  started = TRUE;
  return hostInterface->browser->Init(browser, folder.Handle(), flags);
}

Bool HostBrowseFiles::GetNext() {
  // The host's iterator is only defined once started on a folder.
  if (browser == nullptr || !started) return FALSE;
  return hostInterface->browser->Next(browser);
}

Bool HostBrowseFiles::IsFolder() const {
  return browser != nullptr && hostInterface->browser->IsFolder(browser);
}

Bool HostBrowseFiles::IsHidden() const {
  return browser != nullptr && hostInterface->browser->IsHidden(browser);
}

Bool HostBrowseFiles::IsPackage() const {
  return browser != nullptr && hostInterface->browser->IsPackage(browser);
}

Bool HostBrowseFiles::GetFileName(HostPath& name) const {
  if (browser == nullptr || !name.HasHandle()) return FALSE;
  return hostInterface->browser->GetFileName(browser, name.Handle());
}
