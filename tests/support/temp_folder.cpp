/*
 * Makes uniquely named folders that last as long as their TempFolder, and moves whole files in and
 * out as raw bytes. The file helpers fail differently: ReadBytes records a test failure and
 * returns an empty string, while WriteBytes throws.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace keyfold_test {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) : TempFolder(prefix, fs::temp_directory_path()) {}

TempFolder::TempFolder(std::string_view prefix, const fs::path& parent) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = parent / (std::string(prefix) + "-" + std::to_string(random()));
    std::error_code error;
    // Returns false when the name is already taken, so an existing folder is never adopted and
    // another number is tried. Other errors, such as a missing parent, also use up the attempts
    // until the throw below.
    if (fs::create_directory(candidate, error)) {
      // The canonical form, so that texts the host builds from it compare
      // equal to texts a test builds.
      path_ = fs::canonical(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failure there instead of throwing, which a destructor
  // must not do.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << file;
    return {};
  }
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below sees a failed open, write or flush alike. A
  // parent folder that could not be made shows there too, as a failed open.
  out.close();
  if (!out) throw fs::filesystem_error("cannot write the file", file, std::make_error_code(std::errc::io_error));
}

}  // namespace keyfold_test
