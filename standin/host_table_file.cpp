/*
 * Carries the host's shortcut table from one run to the next and reports each step on the output
 * stream. Read fills the host's table and keeps a copy in launched_; Write compares against that
 * copy, so an unchanged table leaves the file alone. Read therefore has to come first.
 * TellAboutNextLaunch only compares the table with the start-up set and prints.
 */
#include "standin/host_table_file.h"

#include <filesystem>
#include <system_error>

#include "command/shortcuts_ids.h"
#include "hostkit/path_rules.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/set_file.h"
#include "hostkit/text_quote.h"
#include "res/resource_ids.h"
#include "hostkit/set_file_io.h"
#include "standin/seed_user_folder.h"
#include "standin/sets.h"

namespace standin {
namespace fs = std::filesystem;
using hostkit::paths::ToFileSystem;

void HostTableFile::Read() {
  const fs::path saved = host_.UserFolder() / ToFileSystem(kHostTableFile);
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
  // Also true after a fall back to the factory table: a missing or unreadable file is not replaced
  // until the bindings change.
  if (table == launched_) return true;
  const fs::path saved = host_.UserFolder() / ToFileSystem(kHostTableFile);
  std::error_code error;
  fs::create_directories(saved.parent_path(), error);
  const std::size_t count = table.Bindings().size();
  // When the folder could not be made, the write is skipped and error still holds that reason for
  // the message.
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
  // Updated only after a successful save, so a Write that follows a failed one tries again.
  launched_ = table;
  return true;
}

void HostTableFile::TellAboutNextLaunch(const fs::path& pluginFolder) {
  const SetFileRead startup = ReadSetFile(host_.UserFolder() / ToFileSystem(kStartupSetFile));
  const auto& bindings = host_.Shortcuts().Bindings();
  // A start-up set that could not be read has no bindings and counts as different, so the note is
  // printed.
  if (startup.bindings && *startup.bindings == bindings) return;
  std::string entry = "pick " + std::to_string(SUBID_STORE_STARTUP);
  // The label is an extra: without the resources or the string, the note names the entry by its
  // number alone.
  if (const auto resources = hostkit::LoadPluginResources(pluginFolder, host_.Language()).resources) {
    const auto label = resources->strings.find(IDS_STORE_STARTUP);
    if (label != resources->strings.end()) entry += " (" + hostkit::Quoted(label->second) + ")";
  }
  out_ << "keyfold-host: note: the host's table (" << bindings.size() << (bindings.size() == 1 ? " binding" : " bindings")
       << ") is not the start-up set; the next launch loads the start-up set over it. To keep these bindings for "
          "next time, "
       << entry << " before you quit\n";
}

}  // namespace standin
