#include "keyfold-host/file_activity.h"

#include "hostkit/path_rules.h"
#include "hostkit/user_folder_layout.h"
#include "keyfold-host/binding_count.h"
#include "keyfold-host/sets.h"

namespace keyfold_host {
namespace fs = std::filesystem;
namespace layout = hostkit::user_folder;

namespace {

// `file` with `suffix` added after its whole name, in its folder.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return file.parent_path() / hostkit::paths::ToFileSystem(hostkit::paths::FromFileSystem(file.filename()) +
                                                           std::string(suffix));
}

bool SameFile(const fs::path& a, const fs::path& b) { return a.lexically_normal() == b.lexically_normal(); }

}  // namespace

std::string FileActivity::Shown(const fs::path& file) const { return ShownPath(file, host_.UserFolder()); }

void FileActivity::Report() {
  const auto& records = host_.Calls().Records();
  const std::size_t first = host_.Calls().Forgotten();
  if (seen_ < first) seen_ = first;  // forgotten before they were looked at
  for (; seen_ < first + records.size(); ++seen_) {
    const hostkit::CallRecord& record = records[seen_ - first];
    const bool toHost = record.direction == hostkit::CallRecord::Direction::kToHost;
    const bool load = record.name == "shortcut.LoadSet";
    const bool copy = record.name == "file.CopyFile";
    if (!toHost || (!load && !copy && record.name != "shortcut.SaveSet")) continue;
    if (!record.finished) break;  // told once it has returned
    if (copy) {
      if (record.copiedFile) Copied(record);
      continue;
    }
    TellUnfinishedSwap();
    if (!record.setFile) continue;  // no live path: the host's problem report says why
    const hostkit::CallRecord::SetFile& set = *record.setFile;
    if (load) {
      Loaded(set.file, set.adds, record.refused, set.bindings);
    } else {
      Saved(set.file, record.refused, set.bindings);
      if (!record.note.empty()) out_ << "host: note: " << record.note << "\n";
    }
  }
  // A swap's copies follow one another with nothing shown between them: one
  // still open here stopped short.
  TellUnfinishedSwap();
}

void FileActivity::Copied(const hostkit::CallRecord& record) {
  const fs::path& source = record.copiedFile->source;
  const fs::path& target = record.copiedFile->target;
  const bool done = record.answer == "TRUE";
  const std::string from = Shown(source);
  const std::string to = Shown(target);
  const auto noted = [&] {
    if (!record.note.empty()) out_ << "host: note: " << record.note << "\n";
  };

  // The steps of a swap: the set parked, its previous version copied over
  // it, the parked set copied over the previous version.
  if (swap_ && done && swap_->copiesDone == 1 && SameFile(source, WithSuffix(swap_->set, layout::kPreviousVersionSuffix)) &&
      SameFile(target, swap_->set)) {
    swap_->copiesDone = 2;
    if (!record.note.empty()) swap_->notes.push_back(record.note);
    return;
  }
  if (swap_ && swap_->copiesDone == 2 && SameFile(source, WithSuffix(swap_->set, layout::kSwapSuffix)) &&
      SameFile(target, WithSuffix(swap_->set, layout::kPreviousVersionSuffix))) {
    const Swap swap = std::move(*swap_);
    swap_.reset();
    const std::string set = Shown(swap.set);
    if (done) {
      Tell("swapped " + set + " and its previous version " + to + " (through " + from +
           ", which now holds the same as the previous version)");
    } else {
      ++failedCopies_;
      Tell("cannot swap " + set + " and its previous version: cannot copy " + from + " over " + to + CopyReason(record) +
           "; " + set + " now holds its previous version, and the version it held is in " + from);
    }
    for (const std::string& note : swap.notes) out_ << "host: note: " << note << "\n";
    noted();
    return;
  }
  if (swap_ && !done && swap_->copiesDone == 1 &&
      SameFile(source, WithSuffix(swap_->set, layout::kPreviousVersionSuffix)) && SameFile(target, swap_->set)) {
    const Swap swap = std::move(*swap_);
    swap_.reset();
    ++failedCopies_;
    const std::string set = Shown(swap.set);
    Tell("cannot swap " + set + " and its previous version: cannot copy " + from + " over it" + CopyReason(record) +
         "; both are as they were, and " + set + " is in " + Shown(WithSuffix(swap.set, layout::kSwapSuffix)) + " too");
    for (const std::string& note : swap.notes) out_ << "host: note: " << note << "\n";
    return;
  }
  TellUnfinishedSwap();

  if (SameFile(target, WithSuffix(source, layout::kSwapSuffix))) {
    if (done) {
      swap_ = Swap{source, 1, {}};
      if (!record.note.empty()) swap_->notes.push_back(record.note);
      return;
    }
    ++failedCopies_;
    return Tell("cannot swap " + from + " and its previous version: cannot copy it to " + to + CopyReason(record) +
                "; both are as they were");
  }
  if (SameFile(target, WithSuffix(source, layout::kPreviousVersionSuffix))) {
    if (done) {
      Tell("kept the previous version of " + from + " in " + to);
    } else {
      ++failedCopies_;
      Tell("cannot keep the previous version of " + from + " in " + to + CopyReason(record));
    }
    return noted();
  }
  const fs::path sets = SetsFolderIn(host_.UserFolder());
  if (SameFile(target, sets / hostkit::paths::ToFileSystem(layout::kStartupSetName))) {
    // Not counted when it fails: the plug-in does not start then.
    if (done) {
      Tell("made the start-up set " + to + ", a copy of " + from);
    } else {
      Tell("cannot make the start-up set " + to + " from " + from + CopyReason(record));
    }
    return noted();
  }
  if (done) {
    Tell("copied " + from + " to " + to);
  } else {
    ++failedCopies_;
    Tell("cannot copy " + from + " to " + to + CopyReason(record));
  }
  noted();
}

void FileActivity::TellUnfinishedSwap() {
  if (!swap_) return;
  const Swap swap = std::move(*swap_);
  swap_.reset();
  const fs::path parked = WithSuffix(swap.set, layout::kSwapSuffix);
  const fs::path previous = WithSuffix(swap.set, layout::kPreviousVersionSuffix);
  Tell("copied " + Shown(swap.set) + " to " + Shown(parked));
  if (swap.copiesDone == 2) Tell("copied " + Shown(previous) + " to " + Shown(swap.set));
  for (const std::string& note : swap.notes) out_ << "host: note: " << note << "\n";
}

std::string FileActivity::CopyReason(const hostkit::CallRecord& record) const {
  if (record.refused) return ": the host was made to refuse it";
  const auto& refused = host_.LastRefusedRequest();
  // Only the refusal of this very copy, at its source or its target.
  if (!refused || refused->function != "file.CopyFile" ||
      (refused->file != record.copiedFile->source && refused->file != record.copiedFile->target)) {
    return "";
  }
  return ": " + refused->fault.Text();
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
  Tell((add ? "merged " : "loaded ") + BindingCount(*count) + " from " + Shown(file) + (add ? " into its table" : ""));
}

void FileActivity::Saved(const fs::path& file, bool refusedByFault, std::optional<std::size_t> count) {
  if (!count) {
    ++failedSaves_;
    return Refused("save", "shortcut.SaveSet", file, refusedByFault);
  }
  Tell("saved " + BindingCount(*count) + " to " + Shown(file));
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

}  // namespace keyfold_host
