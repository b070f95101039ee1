#include "hostkit/tiff_header.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace hostkit {

namespace {

uint32_t Read(std::string_view bytes, std::size_t at, int size, bool littleEndian) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    int index = littleEndian ? size - 1 - i : i;
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(index)]);
  }
  return value;
}

}  // namespace

bool LooksLikeTiff(std::string_view bytes) {
  if (bytes.size() < 8) return false;
  bool littleEndian;
  if (bytes.substr(0, 2) == "II") {
    littleEndian = true;
  } else if (bytes.substr(0, 2) == "MM") {
    littleEndian = false;
  } else {
    return false;
  }
  if (Read(bytes, 2, 2, littleEndian) != 42) return false;
  // The first directory: a 2-byte entry count, 12 bytes per entry and the
  // 4-byte offset of the next directory, all inside the file.
  uint64_t directory = Read(bytes, 4, 4, littleEndian);
  if (directory < 8 || directory + 2 > bytes.size()) return false;
  uint64_t entries = Read(bytes, static_cast<std::size_t>(directory), 2, littleEndian);
  if (entries == 0) return false;
  return directory + 2 + entries * 12 + 4 <= bytes.size();
}

bool LooksLikeTiffFile(const std::filesystem::path& file) {
  // Far above any icon; keeps a wrong file from being read whole.
  constexpr std::uintmax_t kMaxIconBytes = 16u << 20;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxIconBytes) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // The first directory may follow the image data, so the whole file is read.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  return LooksLikeTiff(bytes);
}

}  // namespace hostkit
