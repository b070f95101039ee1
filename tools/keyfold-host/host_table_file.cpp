#include "keyfold-host/host_table_file.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "command/shortcuts_ids.h"
#include "hostkit/file_writer.h"
#include "hostkit/folder_writer.h"
#include "hostkit/path_rules.h"
#include "hostkit/plugin_resources.h"
#include "hostkit/set_file_format.h"
#include "hostkit/whole_file.h"
#include "hostkit/text_quote.h"
#include "hostkit/user_folder_layout.h"
#include "res/resource_ids.h"
#include "keyfold-host/binding_count.h"
#include "keyfold-host/platform.h"
#include "keyfold-host/sets.h"

namespace keyfold_host {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;
using hostkit::user_folder::kHostTableFile;
using hostkit::user_folder::kStartupSetFile;
using hostkit::paths::ToFileSystem;

namespace {

// How long a quit waits for another host's write of the table; one write
// takes a moment, so a host that holds the lock longer is stuck.
constexpr std::chrono::milliseconds kLockPatience{10'000};
// How many names beside the table a quit tries, one second's worth of hosts.
constexpr int kNamesBeside = 100;

// Whether a write that keeps an existing file failed because the name was
// taken meanwhile.
bool NameTaken(const fs::path& target, const std::error_code& why) {
  if (why == std::errc::file_exists) return true;
  std::error_code error;
  return !hostkit::NewContentInPlace(why) && fs::exists(fs::symlink_status(target, error));
}

// The file's bytes, or none when there is no file at its name.
struct SavedBytes {
  std::optional<std::string> bytes;
  std::error_code error;  // why a file that is there could not be read
};

SavedBytes ReadSaved(const fs::path& saved) {
  hostkit::WholeFileRead read = hostkit::ReadRegularFile(saved, hostkit::kMaxSetFileBytes);
  if (read.content) return {std::move(read.content), {}};
  std::error_code error;
  if (read.error && fs::is_regular_file(saved, error)) return {std::nullopt, read.error};
  return {};
}

}  // namespace

bool HostTableFile::Read() {
  const fs::path saved = host_.UserFolder() / ToFileSystem(kHostTableFile);
  // Read under the lock a quit writes under: on Windows a file that another
  // host is just replacing cannot be opened for that moment.
  std::error_code locked;
  hostkit::HeldFolder lock;
  if (fs::is_directory(fs::symlink_status(saved.parent_path(), locked))) {
    lock = hostkit::HeldFolder::Lock(saved.parent_path(), kLockPatience, locked);
  }
  if (locked == std::errc::timed_out) {
    out_ << "keyfold-host: " << kHostTableFile << " cannot be read (another host kept "
         << FromFileSystem(saved.parent_path().filename()) << "/ locked for " << kLockPatience.count() / 1000
         << " seconds); the host does not start, so that its quit never replaces a table it could not read\n";
    return false;
  }
  SavedBytes read = ReadSaved(saved);
  lock.Release();
  if (read.error) {
    out_ << "keyfold-host: " << kHostTableFile << " cannot be read (" << read.error.message()
         << "); the host does not start, so that its quit never replaces a table it could not read\n";
    return false;
  }
  hostkit::ShortcutTable table;
  // Parsed from the very bytes kept, which a quit compares the file with.
  const SetFileRead parsed = read.bytes ? hostkit::ReadSetFileText(*read.bytes) : ReadSetFile(saved);
  if (parsed.bindings) {
    for (const hostkit::Shortcut& binding : *parsed.bindings) table.Bind(binding.chord, binding.command);
    out_ << "keyfold-host: shortcut table read from " << kHostTableFile << " (" << BindingCount(table.Bindings().size())
         << ")\n";
  } else {
    table = hostkit::ShortcutTable::Factory();
    out_ << "keyfold-host: " << kHostTableFile << " is missing or not a set file (" << parsed.fault.Text()
         << "); the host starts with its factory table\n";
  }
  host_.Shortcuts() = table;
  launched_ = table;
  seen_ = std::move(read.bytes);
  const auto folder = FindFile(host_.UserFolder());
  folder_ = folder ? std::optional<FileIdentity>(folder->identity) : std::nullopt;
  return true;
}

bool HostTableFile::Failed(const std::string& why) {
  out_ << "error: the host's table could not be saved to " << kHostTableFile << ": " << why << "\n";
  everFailed_ = true;
  return false;
}

std::string HostTableFile::NameBeside(int n) const {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const std::tm local = LocalTime(now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const fs::path table(kHostTableFile);
  const std::string suffix = table.extension().generic_string();
  const std::string stem = fs::path(table).replace_extension().generic_string() + "-" + stamp;
  return n < 2 ? stem + suffix : stem + "-" + std::to_string(n) + suffix;
}

std::optional<std::string> HostTableFile::WhyFolderUnfit(const fs::path& saved) const {
  std::error_code error;
  if (!fs::is_directory(host_.UserFolder(), error)) {
    return "the user folder " + FromFileSystem(host_.UserFolder()) +
           " is no longer there (moved or removed during the session); nothing was made in its place";
  }
  if (const auto folder = FindFile(host_.UserFolder()); folder_ && (!folder || folder->identity != *folder_)) {
    return "the user folder " + FromFileSystem(host_.UserFolder()) +
           " is no longer the folder this session started with (moved away and another folder or a link "
           "put at its name during the session); nothing was written there";
  }
  if (!fs::exists(fs::symlink_status(saved.parent_path(), error)) &&
      (error = hostkit::CreateFolder(saved.parent_path()))) {
    return error.message();
  }
  return std::nullopt;
}

hostkit::WriteOutcome HostTableFile::WriteBeside(const std::string& content, std::string& relative,
                                                 fs::path& target) const {
  hostkit::WriteOutcome written;
  std::error_code error;
  for (int n = 1; n <= kNamesBeside; ++n) {
    relative = NameBeside(n);
    target = host_.UserFolder() / ToFileSystem(relative);
    if (fs::exists(fs::symlink_status(target, error))) continue;
    written = hostkit::WriteWholeFile(target, content, hostkit::ExistingTarget::kKeep);
    if (written.written || !NameTaken(target, written.error)) break;
  }
  return written;
}

bool HostTableFile::Write() {
  const hostkit::ShortcutTable& table = host_.Shortcuts();
  if (table == launched_) return true;
  const fs::path saved = host_.UserFolder() / ToFileSystem(kHostTableFile);
  if (const auto why = WhyFolderUnfit(saved)) return Failed(*why);
  // Held from the check to the rename, so that no other host of this
  // system replaces the file in between (hostkit's README says what holds
  // across systems).
  std::error_code locked;
  const hostkit::HeldFolder lock = hostkit::HeldFolder::Lock(saved.parent_path(), kLockPatience, locked);
  if (!lock.Held()) {
    return Failed(locked == std::errc::timed_out
                      ? "another host kept " + FromFileSystem(saved.parent_path().filename()) + "/ locked for " +
                            std::to_string(kLockPatience.count() / 1000) + " seconds; the file is as it was"
                      : "its folder could not be locked (" + locked.message() + "); the file is as it was");
  }
  // Another host that shares the folder wrote its table since this one read
  // it: its file stays, and this session's table goes beside it, under a
  // name nothing has, taken without replace; one taken meanwhile by another
  // host is passed over.
  const std::string content = hostkit::FormatSetFile(table.Bindings());
  const SavedBytes now = ReadSaved(saved);
  const bool changedByAnother = now.bytes != seen_ && (now.bytes || now.error);
  std::string relative(kHostTableFile);
  fs::path target = saved;
  const hostkit::WriteOutcome written =
      changedByAnother ? WriteBeside(content, relative, target)
                       : hostkit::WriteWholeFile(target, content, hostkit::ExistingTarget::kReplace);
  if (!written.written) {
    // What can be seen from outside says more than the bare system reason,
    // where it shows anything.
    const std::string why = !written.error ? "every name beside it was taken"
                            : hostkit::NewContentInPlace(written.error)
                                ? written.error.message()
                                : WhyNotSaved(target).value_or(written.error.message()) + "; the file is as it was";
    if (!changedByAnother) return Failed(why);
    out_ << "error: " << kHostTableFile << " was changed by another host since this one read it, and this "
         << "session's table could not be saved beside it to " << relative << ": " << why << "\n";
    everFailed_ = true;
    return false;
  }
  const std::size_t count = table.Bindings().size();
  if (changedByAnother) {
    out_ << "keyfold-host: " << kHostTableFile << " was changed by another host since this one read it and is "
         << "left as that host wrote it; this session's table (" << BindingCount(count) << ") was saved beside it, to "
         << relative << "\n";
  } else {
    out_ << "host: saved the host's table (" << BindingCount(count) << ") to " << kHostTableFile << "\n";
    seen_ = content;
  }
  if (!written.note.empty()) out_ << "keyfold-host: note: " << written.note << "\n";
  launched_ = table;
  return true;
}

void HostTableFile::TellAboutNextLaunch(const fs::path& pluginFolder) {
  const SetFileRead startup = ReadSetFile(host_.UserFolder() / ToFileSystem(kStartupSetFile));
  const auto& bindings = host_.Shortcuts().Bindings();
  if (startup.bindings && *startup.bindings == bindings) return;
  std::string entry = "pick " + std::to_string(SUBID_STORE_STARTUP);
  if (const auto resources = hostkit::LoadPluginResources(pluginFolder, host_.Language()).resources) {
    const auto label = resources->strings.find(IDS_STORE_STARTUP);
    if (label != resources->strings.end()) entry += " (" + hostkit::Quoted(label->second) + ")";
  }
  out_ << "keyfold-host: note: the host's table (" << BindingCount(bindings.size())
       << ") is not the start-up set; the next launch loads the start-up set over it. To keep these bindings for "
          "next time, "
       << entry << " before you quit\n";
}

}  // namespace keyfold_host
