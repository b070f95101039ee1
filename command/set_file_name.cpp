#include "command/set_file_name.h"

namespace {

// The set suffix with its dot, and without it.
constexpr char kDottedSuffix[] = ".shortcut";
constexpr const char* kSuffix = kDottedSuffix + 1;

}  // namespace

HostPath SetFileName(const char* name) {
  HostPath file(name);
  file.SetSuffix(HostString(kSuffix));
  return file;
}

HostPath NamedSetFileName(const HostString& name) {
  // Added, not set: the host's SetSuffix would replace whatever follows the
  // name's last dot.
  return HostPath(name + HostString(kDottedSuffix));
}
