#include "command/set_file_name.h"

#include "host/host_string.h"

HostPath SetFileName(const char* name) {
  HostPath file(name);
  file.SetSuffix(HostString("shortcut"));
  return file;
}
