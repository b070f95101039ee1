// The stand-in's icon decoder: the command's icon read as the host reads it
// before it shows the command. On Linux libtiff decodes it (tiff_icon.cpp),
// on Windows the Windows Imaging Component (wic_icon.cpp); both take the
// same files and refuse the same kinds of fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace standin {

// Larger than any icon; keeps a huge image named icon.tif from being
// decoded. Either decoder refuses an image with a longer side.
inline constexpr std::uint32_t kMaxIconSide = 4096;

// True when `file` is a TIFF image whose first image decodes completely into
// pixels. On false, `why` (when given) says what the decoder found wrong.
bool DecodeIcon(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace standin
