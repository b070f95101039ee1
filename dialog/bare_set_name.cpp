#include "dialog/bare_set_name.h"

#include <cstring>

namespace {

Bool IsLetter(char c) { return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? TRUE : FALSE; }

// The checks that need no host: separators of either platform, a drive and
// the names of the current and the parent folder.
Bool LooksBare(const char* text) {
  if (std::strpbrk(text, "/\\") != nullptr) return FALSE;
  if (IsLetter(text[0]) && text[1] == ':') return FALSE;
  if (std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0) return FALSE;
  return TRUE;
}

}  // namespace

Bool IsBareSetName(const HostString& name, const HostPath& setsFolder) {
  if (!LooksBare(name.GetCStr())) return FALSE;
  // The host's own path rules have the last word: whatever it would turn
  // the name into (another folder, a changed name) is refused.
  const HostPath bareName(name);
  HostPath target(setsFolder);
  target.Join(bareName);
  return target.GetFilePart().IsEqual(bareName) && target.GetFolderPart().IsEqual(setsFolder) ? TRUE
                                                                                              : FALSE;
}
