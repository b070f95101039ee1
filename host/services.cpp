#include "host/services.h"

#include "host/hook_scope.h"
#include "host/internal.h"

// ---- memory ----------------------------------------------------------------------

void* HostAlloc(size_t size) {
  // What would outlive the hook may be built from the value it lost
  // (hook_scope.h): such a hook gets no memory.
  if (HostValueMissing()) return nullptr;
  return hostInterface->memory->Alloc(size);
}

void HostFree(void* block) {
  if (block != nullptr) hostInterface->memory->Free(block);
}

// ---- files -----------------------------------------------------------------------

namespace {

bool Exists(const HostPath& path, Int32 kind) {
  if (!path.HasHandle()) return false;
  return hostInterface->file->FileExists(path.Handle(), kind) != 0;
}

}  // namespace

HostPath HostGetFolder(Int32 selector) {
  HostPath folder;
  // A folder the host does not know is no folder: an empty path would turn
  // every file named in it into a path relative to wherever the host runs.
  // It is a value the hook needed and could not have.
  if (folder.HasHandle() && !hostInterface->file->GetFolder(selector, folder.Handle())) {
    return HostPath(static_cast<KfPath*>(nullptr));
  }
  return folder;
}

bool HostFolderExists(const HostPath& path) { return Exists(path, KF_EXISTS_FOLDER); }

bool HostFileExists(const HostPath& path) { return Exists(path, KF_EXISTS_FILE); }

bool HostCopyFile(const HostPath& source, const HostPath& target, Int32 flags) {
  // After a lost value the source may be the wrong one (hook_scope.h).
  if (HostValueMissing() || !source.HasHandle() || !target.HasHandle()) return false;
  return hostInterface->file->CopyFile(source.Handle(), target.Handle(), flags) != 0;
}

bool HostSelectFile(HostPath& path, Int32 mode, Int32 flags, const HostString& title) {
  if (HostValueMissing() || !path.HasHandle() || !title.HasHandle()) return false;
  return hostInterface->file->SelectFile(path.Handle(), mode, flags, title.Handle()) != 0;
}

// ---- the folder iterator ---------------------------------------------------------

HostBrowseFiles::HostBrowseFiles() : browser(hostInterface->browser->Create()), started(false) {}

HostBrowseFiles::~HostBrowseFiles() { hostInterface->browser->Destroy(browser); }

bool HostBrowseFiles::Init(const HostPath& folder, Int32 flags) {
  if (browser == nullptr || !folder.HasHandle()) return false;
  started = true;
  return hostInterface->browser->Init(browser, folder.Handle(), flags) != 0;
}

bool HostBrowseFiles::GetNext() {
  // The host's iterator is only defined once started on a folder.
  if (browser == nullptr || !started) return false;
  return hostInterface->browser->Next(browser) != 0;
}

bool HostBrowseFiles::IsFolder() const {
  return browser != nullptr && hostInterface->browser->IsFolder(browser) != 0;
}

bool HostBrowseFiles::IsHidden() const {
  return browser != nullptr && hostInterface->browser->IsHidden(browser) != 0;
}

bool HostBrowseFiles::IsPackage() const {
  return browser != nullptr && hostInterface->browser->IsPackage(browser) != 0;
}

bool HostBrowseFiles::GetFileName(HostPath& name) const {
  if (browser == nullptr || !name.HasHandle()) return false;
  return hostInterface->browser->GetFileName(browser, name.Handle()) != 0;
}

// ---- message boxes ---------------------------------------------------------------

bool HostQuestion(const HostString& text) {
  // A question is asked only of a hook that can still act on the answer;
  // after a lost value the hook fails instead, so a No read here is never
  // taken for the user's.
  if (HostValueMissing() || !text.HasHandle()) return false;
  return hostInterface->message->Show(text.Handle(), KF_DIALOG_QUESTION) == KF_ANSWER_YES;
}

void HostMessage(const HostString& text) {
  if (!text.HasHandle()) return;
  hostInterface->message->Show(text.Handle(), KF_DIALOG_MESSAGE);
  NoteFailureShown();
}

// ---- the shortcut table ----------------------------------------------------------
// A hook that lost a host value changes nothing in the host (hook_scope.h).

bool HostLoadShortcutSet(const HostPath& file, Int32 add) {
  if (HostValueMissing() || !file.HasHandle()) return false;
  return hostInterface->shortcut->LoadSet(file.Handle(), add) != 0;
}

bool HostSaveShortcutSet(const HostPath& file) {
  if (HostValueMissing() || !file.HasHandle()) return false;
  return hostInterface->shortcut->SaveSet(file.Handle()) != 0;
}

bool HostPostUpdate(Int32 flags) {
  if (HostValueMissing()) return false;
  return hostInterface->shortcut->PostUpdate(flags) != 0;
}
