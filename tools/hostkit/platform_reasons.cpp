// The reasons of platform.h that the system has no words for, the same on
// every system.
#include <cerrno>
#include <string>

#include "hostkit/platform.h"

namespace hostkit::platform {

namespace {

// The message ignores its value, as NotARegularFile() is the one maker of codes in this category.
class WriterErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "hostkit.file_writer"; }
  std::string message(int) const override { return "not a regular file"; }
};

class StreamErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "hostkit.streamed_file"; }
  std::string message(int value) const override {
    switch (value) {
      case 1: return "a file with more than one name (a hard link): writing it would change its other names too";
      case 2: return "a FIFO that no process reads: writing it would wait for one";
      // The 3 of LinkToNothing() lands here, as would any value other than 1 and 2.
      default: return "a link to nothing: no file is made where it leads";
    }
  }
};

// An error_code keeps a pointer to its category and categories compare by address, so the codes
// below must share this one static object.
const StreamErrorCategory& StreamCategory() {
  static const StreamErrorCategory category;
  return category;
}

// Its values are the generic category's (errno values), said with what the
// failed sync means for the file.
class FolderSyncCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "hostkit.folder_sync"; }
  std::string message(int value) const override {
    return std::generic_category().message(value) +
           " when syncing its folder: the new content is in place but may not survive a power loss";
  }
  // Lets a code of this category still equal a std::errc: one holding ENOSPC matches
  // no_space_on_device.
  std::error_condition default_error_condition(int value) const noexcept override {
    return std::error_condition(value, std::generic_category());
  }
};

const FolderSyncCategory& FolderSync() {
  static const FolderSyncCategory category;
  return category;
}

}  // namespace

std::error_code NotARegularFile() {
  static const WriterErrorCategory category;
  return std::error_code(1, category);
}

// These values pair with the cases in StreamErrorCategory::message(); 0 is left out because an
// error_code of 0 tests as no error.
std::error_code HasOtherNames() { return std::error_code(1, StreamCategory()); }
std::error_code NobodyReads() { return std::error_code(2, StreamCategory()); }
std::error_code LinkToNothing() { return std::error_code(3, StreamCategory()); }

// Looks at the category alone, so a default-constructed code gives false.
bool NewContentInPlace(const std::error_code& why) { return why.category() == FolderSync(); }

std::error_code FolderNotSynced(std::error_code why) {
  const FolderSyncCategory& category = FolderSync();
  // Turns a system code into its errno value where it has one. HasOtherNames(), whose condition
  // stays in its own category, would become EIO.
  const std::error_condition condition = why.default_error_condition();
  return std::error_code(condition.category() == std::generic_category() ? condition.value() : EIO, category);
}

}  // namespace hostkit::platform
