// A fresh folder under the system's temporary folder, removed with all its
// content when the object ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace keyfold_test {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "keyfold-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace keyfold_test
