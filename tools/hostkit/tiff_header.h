// The host's default icon check: is the file a TIFF image at all? It reads
// the header only: the byte-order mark ("II" or "MM"), the magic number 42 in
// that byte order, and the offset of the first image directory, which must
// lie inside the file with its entry count and entries. It decodes no pixel;
// a host with an image library plugs in a real decoder (HostOptions).
// Pure functions, safe on any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace hostkit {

bool LooksLikeTiff(std::string_view bytes);
// False also when the file cannot be read.
bool LooksLikeTiffFile(const std::filesystem::path& file);

}  // namespace hostkit
