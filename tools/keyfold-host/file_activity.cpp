#include "keyfold-host/file_activity.h"

#include "hostkit/path_rules.h"
#include "keyfold-host/sets.h"

namespace keyfold_host {
namespace fs = std::filesystem;

std::string FileActivity::Shown(const fs::path& file) const { return ShownPath(file, host_.UserFolder()); }

void FileActivity::Report() {
  const auto& records = host_.Calls().Records();
  const std::size_t first = host_.Calls().Forgotten();
  if (seen_ < first) seen_ = first;  // forgotten before they were looked at
  for (; seen_ < first + records.size(); ++seen_) {
    const hostkit::CallRecord& record = records[seen_ - first];
    const bool load = record.name == "shortcut.LoadSet";
    if (record.direction != hostkit::CallRecord::Direction::kToHost || (!load && record.name != "shortcut.SaveSet")) {
      if (!record.note.empty()) out_ << "host: note: " << record.note << "\n";  // a copy's
      continue;
    }
    if (!record.finished) break;  // told once it has returned
    if (!record.setFile) continue;  // no live path: the host's problem report says why
    const hostkit::CallRecord::SetFile& set = *record.setFile;
    if (load) {
      Loaded(set.file, set.adds, record.refused, set.bindings);
    } else {
      Saved(set.file, record.refused, set.bindings);
      if (!record.note.empty()) out_ << "host: note: " << record.note << "\n";
    }
  }
}

std::optional<std::string> FileActivity::Reason(const std::string& function, const fs::path& file) const {
  const auto& refused = host_.LastRefusedRequest();
  // Only the refusal of this very request: a reason for another file, or one
  // guessed from how the file looks now, could be wrong.
  if (!refused || refused->function != function || refused->file != file) return std::nullopt;
  return refused->fault.Text();
}

void FileActivity::Loaded(const fs::path& file, bool add, bool refusedByFault, std::optional<std::size_t> count) {
  if (!count) return Refused("load", "shortcut.LoadSet", file, refusedByFault);
  Tell((add ? "merged " : "loaded ") + Bindings(*count) + " from " + Shown(file) + (add ? " into its table" : ""));
}

void FileActivity::Saved(const fs::path& file, bool refusedByFault, std::optional<std::size_t> count) {
  if (!count) {
    ++failedWrites_;
    return Refused("save", "shortcut.SaveSet", file, refusedByFault);
  }
  Tell("saved " + Bindings(*count) + " to " + Shown(file));
}

void FileActivity::Refused(const char* verb, const std::string& function, const fs::path& file,
                           bool refusedByFault) {
  std::string report = std::string("cannot ") + verb + " " + Shown(file);
  if (refusedByFault) {
    report += ": the host was made to refuse it";
  } else if (const auto why = Reason(function, file)) {
    report += ": " + *why;
  }
  Tell(std::move(report));
}

void FileActivity::Tell(std::string report) {
  out_ << "host: " << report << "\n";
  lastReport_ = std::move(report);
}

std::string FileActivity::Bindings(std::size_t count) {
  // The host notes the count as it reads or writes; the file itself may
  // have been replaced by another program since.
  return std::to_string(count) + (count == 1 ? " binding" : " bindings");
}

}  // namespace keyfold_host
