// The host's services: memory that outlives a call, files, the folder
// iterator, message boxes and the shortcut table. Each answers before the
// caller goes on; the file selector and the boxes answer when the user has
// closed them. User-interface thread only.
//
// Once the calling hook has lost a host value (hook_scope.h), the services
// that act (allocate, copy, select, ask, load, save, post) answer as refused
// without reaching the host.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "host/host_interface.h"
#include "host/values.h"

// ---- memory ----------------------------------------------------------------------
// It comes from the host's allocator only, which answers with no memory
// rather than raising; so do these functions.

// A block of `size` bytes aligned for any C type, or null when the host has
// no memory or the calling hook has lost a host value. Give it back with
// HostFree.
void* HostAlloc(size_t size);
// Gives back a block from HostAlloc; null is ignored.
void HostFree(void* block);

// Constructs a T in memory from the host's allocator; null when there is no
// memory. The caller owns the object and ends it with HostDelete.
template <typename T, typename... Args>
T* HostNew(Args&&... args) {
  static_assert(alignof(T) <= alignof(std::max_align_t), "the host's blocks are not aligned enough");
  void* block = HostAlloc(sizeof(T));
  if (block == nullptr) return nullptr;
  return ::new (block) T(std::forward<Args>(args)...);
}

// Runs the object's destructor (virtual where T's is) and returns its memory
// to the host's allocator; null is ignored. `object` must be the address
// HostNew gave: the object itself, or a base with a virtual destructor that
// starts the object (single inheritance, as in the class framework).
template <typename T>
void HostDelete(T* object) {
  if (object == nullptr) return;
  object->~T();
  HostFree(object);
}

// ---- files -----------------------------------------------------------------------

// The folder the host knows under `selector` (KF_FOLDER_USER); a path
// without a handle (no path at all, which fails the hook) if none.
HostPath HostGetFolder(Int32 selector);
// Whether `path` exists as a folder; a file there answers false.
bool HostFolderExists(const HostPath& path);
// Whether `path` exists as a file; a folder there answers false.
bool HostFileExists(const HostPath& path);
// Whether `target` holds a complete copy of `source`; `flags` are the
// host's copy options (KF_COPY_DEFAULT).
bool HostCopyFile(const HostPath& source, const HostPath& target, Int32 flags);
// Lets the user choose a file (`mode` KF_SELECT_OPEN, `flags`
// KF_SELECT_DEFAULT); true when one was chosen, which `path` then holds.
// False when the user cancelled, or when the selector was not shown because
// the hook has lost a host value.
bool HostSelectFile(HostPath& path, Int32 mode, Int32 flags, const HostString& title);

// ---- the folder iterator ---------------------------------------------------------
// Owned for one scope. Make one, check IsValid (the host may have had no
// memory for it), Init it on a folder and step with GetNext until it answers
// false; the queries describe the entry stepped to last.

struct KfBrowser;

class HostBrowseFiles {
 public:
  HostBrowseFiles();
  ~HostBrowseFiles();
  HostBrowseFiles(const HostBrowseFiles&) = delete;
  HostBrowseFiles& operator=(const HostBrowseFiles&) = delete;

  bool IsValid() const { return browser != nullptr; }
  // Starts listing `folder` (`flags` KF_BROWSE_ALL); false when it cannot be
  // read, after which GetNext answers false.
  bool Init(const HostPath& folder, Int32 flags);
  // Steps to the next entry; false when none is left.
  bool GetNext();
  bool IsFolder() const;
  bool IsHidden() const;
  bool IsPackage() const;
  // Puts the entry's bare name (name and suffix) into `name`, which keeps
  // its host value, so that a listing makes no value per entry. False, with
  // `name` as it was, when the host could not name the entry.
  bool GetFileName(HostPath& name) const;

 private:
  KfBrowser* browser;
  bool started;
};

// ---- message boxes ---------------------------------------------------------------

// A question with Yes and No; true only for Yes. Not asked (false) once the
// hook has lost a host value.
bool HostQuestion(const HostString& text);
// A message with one button: the report of a failure. Shown also after a
// lost value, unless the text itself is missing.
void HostMessage(const HostString& text);

// ---- the shortcut table ----------------------------------------------------------
// The host alone reads and writes set files; the plug-in only names them.

// Replaces (`add` KF_SHORTCUTS_REPLACE) or extends (KF_SHORTCUTS_ADD) the
// host's table from a set file; true when it was loaded, false leaves the
// table as it was.
bool HostLoadShortcutSet(const HostPath& file, Int32 add);
// Writes the host's table to a set file; false leaves any earlier file of
// that name as it was.
bool HostSaveShortcutSet(const HostPath& file);
// Tells the host's interface that its state changed (`flags`
// KF_UPDATE_DEFAULT).
bool HostPostUpdate(Int32 flags);
