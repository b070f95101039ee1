#include "standin/host_table_file.h"

#include <filesystem>
#include <system_error>

#include "hostkit/set_file.h"
#include "hostkit/set_file_io.h"
#include "standin/seed_user_folder.h"
#include "standin/sets.h"

namespace standin {
namespace fs = std::filesystem;

void HostTableFile::Read() {
  const fs::path saved = host_.UserFolder() / fs::path(kHostTableFile);
  hostkit::ShortcutTable table;
  if (table.LoadFile(saved, false)) {
    out_ << "keyfold-host: shortcut table read from " << kHostTableFile << " (" << table.Bindings().size()
         << " bindings)\n";
  } else {
    table = hostkit::ShortcutTable::Factory();
    out_ << "keyfold-host: " << kHostTableFile << " is missing or not a set file ("
         << ReadSetFile(saved).fault.Text() << "); the host starts with its factory table\n";
  }
  host_.Shortcuts() = table;
  launched_ = table;
}

bool HostTableFile::Write() {
  const hostkit::ShortcutTable& table = host_.Shortcuts();
  if (table == launched_) return true;
  const fs::path saved = host_.UserFolder() / fs::path(kHostTableFile);
  std::error_code error;
  fs::create_directories(saved.parent_path(), error);
  const std::size_t count = table.Bindings().size();
  if (error || !hostkit::ReplaceFileAtomically(saved, hostkit::FormatSetFile(table.Bindings()), error)) {
    // What can be seen from outside says more than the bare system reason,
    // where it shows anything.
    out_ << "error: the host's table could not be saved to " << kHostTableFile << ": "
         << WhyNotSaved(saved).value_or(error.message()) << "; the file is as it was\n";
    everFailed_ = true;
    return false;
  }
  out_ << "host: saved the host's table (" << count << (count == 1 ? " binding" : " bindings") << ") to "
       << kHostTableFile << "\n";
  launched_ = table;
  return true;
}

}  // namespace standin
