// The stand-in's icon decoder: the command's icon read as the host reads it
// before it shows the command. On Linux libtiff decodes it
// (icon_decoder_tiff.cpp), on Windows the Windows Imaging Component
// (icon_decoder_wic.cpp); both take the same files and refuse the same kinds
// of fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace keyfold_host {

// Larger than any icon; keeps a huge image named icon.tif from being
// decoded. Either decoder refuses an image with a longer side.
inline constexpr std::uint32_t kMaxIconSide = 4096;

// A decoded image: rows from the top, each pixel four bytes, blue, green,
// red and alpha (not premultiplied).
struct IconImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bgra;
};

// True when `file` is a TIFF image whose first image decodes completely into
// pixels, which go to `image` when given. On false, `why` (when given) says
// what the decoder found wrong, and `image` is left as it was.
bool DecodeIcon(const std::filesystem::path& file, std::string* why = nullptr, IconImage* image = nullptr);

}  // namespace keyfold_host
