#include "standin/file_activity.h"

#include "hostkit/path_rules.h"
#include "standin/sets.h"

namespace standin {
namespace fs = std::filesystem;
using hostkit::paths::ToFileSystem;

std::optional<std::string> Unquoted(const std::string& quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      text += quoted[i];
      continue;
    }
    // A backslash right before the closing quote would escape that quote, so the text is not a
    // complete quoted one.
    if (i + 2 >= quoted.size()) return std::nullopt;
    const char escaped = quoted[++i];
    if (escaped == '"' || escaped == '\\') {
      text += escaped;
    } else if (escaped == 'x' && i + 3 < quoted.size()) {
      const std::string hex = quoted.substr(i + 1, 2);
      if (hex.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
      text += char(std::stoi(hex, nullptr, 16));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return text;
}

std::string FileActivity::Shown(const fs::path& file) const { return ShownPath(file, host_.UserFolder()); }

void FileActivity::Report() {
  const auto& records = host_.Calls().Records();
  const std::size_t first = host_.Calls().Forgotten();
  if (seen_ < first) seen_ = first;  // forgotten before they were looked at
  for (; seen_ < first + records.size(); ++seen_) {
    const hostkit::CallRecord& record = records[seen_ - first];
    const bool load = record.name == "shortcut.LoadSet";
    if (record.direction != hostkit::CallRecord::Direction::kToHost || (!load && record.name != "shortcut.SaveSet")) {
      continue;
    }
    if (!record.finished) break;  // told once it has returned
    const auto path = record.args.empty() ? std::nullopt : Unquoted(record.args[0]);
    if (!path) continue;  // no path: the host's problem report says why
    const bool ok = record.answer == "TRUE";
    if (load) {
      Loaded(ToFileSystem(*path), ok, record.args.size() > 1 && record.args[1] != "0", record.refused,
             record.bindings);
    } else {
      Saved(ToFileSystem(*path), ok, record.refused, record.bindings);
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

void FileActivity::Loaded(const fs::path& file, bool ok, bool add, bool refusedByFault,
                          std::optional<std::size_t> count) {
  if (!ok) return Refused("load", "shortcut.LoadSet", file, refusedByFault);
  Tell((add ? "merged " : "loaded ") + Bindings(count) + " from " + Shown(file) + (add ? " into its table" : ""));
}

void FileActivity::Saved(const fs::path& file, bool ok, bool refusedByFault, std::optional<std::size_t> count) {
  if (!ok) {
    ++failedWrites_;
    return Refused("save", "shortcut.SaveSet", file, refusedByFault);
  }
  Tell("saved " + Bindings(count) + " to " + Shown(file));
}

void FileActivity::Refused(const char* verb, const std::string& function, const fs::path& file,
                           bool refusedByFault) {
  std::string report = std::string("cannot ") + verb + " " + Shown(file);
  // A refusal the host was made to give is told as such, without looking for a reason in the file.
  if (refusedByFault) {
    report += ": the host was made to refuse it";
  } else if (const auto why = Reason(function, file)) {
    report += ": " + *why;
  }
  Tell(std::move(report));
}

void FileActivity::Tell(std::string report) {
  // Written out before the move, which leaves `report` without a text to rely on.
  out_ << "host: " << report << "\n";
  lastReport_ = std::move(report);
}

std::string FileActivity::Bindings(std::optional<std::size_t> count) const {
  // The host notes the count as it reads or writes; the file itself may
  // have been replaced by another program since.
  const std::size_t n = count.value_or(host_.Shortcuts().Bindings().size());
  return std::to_string(n) + (n == 1 ? " binding" : " bindings");
}

}  // namespace standin
