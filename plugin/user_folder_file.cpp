/*
 * Joins `folder` and `name` onto the host's user folder, then sets the suffix on the joined path.
 */
#include "plugin/user_folder_file.h"

#include "host/host_files.h"
#include "host/host_string.h"

HostPath UserFolderFile(const char* folder, const char* name, const char* suffix) {
  HostPath file = HostGetFolder(HOST_FOLDER_USER);
  file.Join(HostPath(folder));
  file.Join(HostPath(name));
  file.SetSuffix(HostString(suffix));
  return file;
}
