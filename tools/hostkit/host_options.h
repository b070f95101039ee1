// How a Host behaves where a real host may differ: the interface version it
// announces, the language of the plug-in's texts, how it decodes icons, the
// order of folder listings, which folders it shows as packages, and the
// bounds of a modal run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_interface.h"
#include "hostkit/plugin_resources.h"

namespace hostkit {

// Decodes the image in `file`; true when it is a usable icon.
using IconDecoder = std::function<bool(const std::filesystem::path& file)>;

// The order in which the folder iterator yields a folder's entries.
enum class FolderOrder {
  kAsListed,  // as the file system lists them, like a real host
  kByName,    // by byte order of the names, for repeatable transcripts
  kNatural,   // as a file manager shows them (name_order.h): repeatable, and
              // in the order a person looks for a name
  kGiven,     // HostOptions::givenOrder's names first, in its order, then the
              // rest by byte order: an order no sort of the names gives
};

struct HostOptions {
  // The interface version the table announces.
  int32_t version = KF_INTERFACE_VERSION;
  // The language whose table of the plug-in's texts the resources are read
  // from, by the host's code (plugin_resources.h): "us", "de", "jp", ...
  std::string language{kFallbackLanguage};
  // Empty: the TIFF header check of tiff_header.h.
  IconDecoder iconDecoder;
  FolderOrder folderOrder = FolderOrder::kAsListed;
  // The names kGiven lists first (file names, without a folder).
  std::vector<std::string> givenOrder;
  // Whether the folder `name` is a package, a folder shown as one file (as
  // macOS shows an application): the folder iterator reports it as a
  // package and not as a folder. Empty: no folder is.
  std::function<bool(std::string_view name)> isPackage;
  // A modal dialog that has refused this many close requests in one run is
  // closed by the host, and the run is reported in Problems().
  int maxRefusedCloses = 32;
  // Likewise for a run in which the user has acted this many times.
  int maxDialogSteps = 1000;
};

}  // namespace hostkit
