// The stand-in's icon decoder: the command's icon read with libtiff, as the
// host reads it before it shows the command.
#pragma once

#include <filesystem>
#include <string>

namespace standin {

// True when `file` is a TIFF image whose first image decodes completely into
// pixels. On false, `why` (when given) says what libtiff found wrong.
bool DecodeTiffIcon(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace standin
