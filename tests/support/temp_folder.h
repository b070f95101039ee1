// A fresh folder under the system's temporary folder, removed with all its
// content when the object ends, and the whole-file reads and writes the
// tests prepare and check files with.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace keyfold_test {

class TempFolder {
 public:
  // `prefix` starts the folder's name: ASCII letters, digits and dashes, so
  // that it names the same folder on every system.
  explicit TempFolder(std::string_view prefix = "keyfold-test");
  // The same inside `parent` instead of the system's temporary folder.
  TempFolder(std::string_view prefix, const std::filesystem::path& parent);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole content of a file. A file that cannot be read fails the test
// that reads it and reads as empty, so that it never passes for a file the
// test expected to hold something else.
std::string ReadBytes(const std::filesystem::path& file);
// Writes `bytes` as the whole file, making the folders it is in; throws when
// it cannot.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace keyfold_test
