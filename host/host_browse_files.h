// HostBrowseFiles: the host's folder iterator, owned for one scope.
//
// Make one, check IsValid (the host may have had no memory for it), Init it
// on a folder and step with GetNext until it answers FALSE; the queries
// describe the entry stepped to last. User-interface thread only.
#pragma once

#include "host/host_path.h"
#include "host/host_types.h"

struct KfBrowser;

class HostBrowseFiles {
 public:
  HostBrowseFiles();
  ~HostBrowseFiles();
  HostBrowseFiles(const HostBrowseFiles&) = delete;
  HostBrowseFiles& operator=(const HostBrowseFiles&) = delete;

  Bool IsValid() const { return browser != nullptr; }
  // Starts listing `folder`; FALSE when it cannot be read, after which
  // GetNext answers FALSE.
  Bool Init(const HostPath& folder, Int32 flags);
  // Steps to the next entry; FALSE when none is left.
  Bool GetNext();
  Bool IsFolder() const;
  Bool IsHidden() const;
  Bool IsPackage() const;
  // Puts the entry's bare name (name and suffix) into `name`, which keeps
  // its host value, so that a listing makes no value per entry. FALSE, with
  // `name` as it was, when the host could not name the entry.
  Bool GetFileName(HostPath& name) const;

 private:
  KfBrowser* browser;
  Bool started;
};
