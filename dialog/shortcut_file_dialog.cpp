#include "dialog/shortcut_file_dialog.h"

#include <utility>

#include "command/set_files.h"
#include "host/host_files.h"
#include "host/host_message_boxes.h"
#include "host/host_resources.h"
#include "host/host_shortcut_table.h"
#include "host/host_string.h"
#include "res/resource_ids.h"

ShortcutFileDialog::ShortcutFileDialog(HostPath folder) : setsFolder(std::move(folder)), done(FALSE) {}

Bool ShortcutFileDialog::OnCreateLayout() {
  if (!GeModalDialog::OnCreateLayout()) return FALSE;
  return HostLoadDialogResource(*this, DLG_SHORTCUT_FILE, 0);
}

Bool ShortcutFileDialog::OnInitValues() { return GeModalDialog::OnInitValues(); }

Bool ShortcutFileDialog::OnCommand(Int32 id, const void* /*message*/) {
  // Cancel needs nothing here: GeModalDialog closes on it.
  if (id == COMMAND_OK) SaveFromNameField();
  return TRUE;
}

Bool ShortcutFileDialog::OnAskClose() { return done ? FALSE : TRUE; }

void ShortcutFileDialog::SaveFromNameField() {
  // A refused attempt leaves the dialog open with the text as typed.
  done = FALSE;
  const HostString text = HostGetFieldText(*this, EDIT_SET_NAME);
  if (!text.Content()) return;
  if (!IsBareSetName(text, setsFolder)) return;

  // The question, the save and the name handed back all name this one
  // file, so the set listed and marked afterwards is the name as typed, or
  // the typed name less the suffix it already had.
  const HostPath fileName = NamedSetFileName(text);
  HostPath target(setsFolder);
  target.Join(fileName);
  if (HostFileExists(target, FALSE) && !HostQuestion(HostLoadString(IDS_ASK_OVERWRITE))) return;

  if (!HostSaveShortcutSet(target)) {
    HostMessage(HostLoadString(IDS_ERROR));
    done = TRUE;
    return;
  }
  savedName = fileName;
  done = TRUE;
}
