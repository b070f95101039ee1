// The host's record of the calls that cross the interface, in the order they
// were made: every service call of the plug-in into the host, and every call
// of the host into the plug-in (c4d_main, the command's hooks, the dialog
// callbacks). The value operations on paths, texts and containers are counted
// but recorded only when asked (SetRecordValueOperations); with recording
// off (SetRecording) every call is counted and none recorded.
//
// A record is made when the call starts and completed with its answer when
// the call returns, so a call that runs others inside it (a modal dialog, a
// hook) comes before them; `depth` tells how deep it was nested.
//
// Not synchronised: used on the host's user-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace hostkit {

struct CallRecord {
  enum class Direction {
    kToHost,    // a service call of the plug-in
    kToPlugin,  // the host calling the plug-in
  };
  Direction direction = Direction::kToHost;
  // Services are named "<table>.<function>" after the fields of
  // KfHostInterface ("file.FileExists", "memory.Alloc"); calls into the
  // plug-in by their own name ("c4d_main", "BuildSubMenu", "Command").
  std::string name;
  // The arguments as text: paths and texts in full, in double quotes; values
  // handed out by the host as "<kind>#<number>" ("browser#1", "block#2");
  // numbers in decimal; "NULL" for a null pointer.
  std::vector<std::string> args;
  // "TRUE"/"FALSE" for truth values, a number, a handle as above, "NULL", or
  // empty for a call that answers nothing.
  std::string answer;
  bool refused = false;   // answered by a planned fault (faults.h)
  // The set file of a load or a save (shortcut.LoadSet, shortcut.SaveSet),
  // as values rather than text: a reader needs no parsing back of `args`,
  // whose quoting escapes what no terminal should see. Not part of Line().
  struct SetFile {
    std::filesystem::path file;  // as the host took it from the path argument
    bool adds = false;           // a load that merges into the host's table
    // How many bindings the host read from it or wrote to it, noted as it
    // did so; nothing when the load or save was not done.
    std::optional<std::size_t> bindings;
  };
  // Noted before the call's body runs or a planned fault refuses it, so a
  // refused call has it too; nothing for a call whose path was not live.
  std::optional<SetFile> setFile;
  // The files of a copy (file.CopyFile), as values, noted likewise.
  struct CopiedFile {
    std::filesystem::path source;
    std::filesystem::path target;
  };
  std::optional<CopiedFile> copiedFile;
  // What the person should be told of a file this call wrote: that it could
  // not keep the owner of the file it replaced (WriteOutcome::note). Not
  // part of Line().
  std::string note;
  bool finished = false;  // the call has returned
  int depth = 0;          // 0 for the host's own calls into the plug-in

  // One line: `file.FileExists("/u/shortcuts/standard.shortcut", 0) -> TRUE`;
  // calls into the plug-in start with "=> "; a refused call ends in
  // " [refused]"; nested calls are indented two blanks per level.
  std::string Line() const;
};

class CallLog {
 public:
  const std::vector<CallRecord>& Records() const { return records_; }
  // The service calls alone, in order.
  std::vector<CallRecord> ServiceCalls() const;
  // The lines of the records from index `from` on whose name is one of
  // `names` (or starts with one of them when it ends in '.', e.g. "file."),
  // without indentation.
  std::vector<std::string> Lines(const std::vector<std::string>& names,
                                 std::size_t from = 0) const;
  // How often `name` was called, whether recorded or not. Throws
  // std::invalid_argument for a name that is neither a function of the
  // host's table nor a call into the plug-in (IsCallName), so that a count
  // of a misspelt or renamed function cannot read as "never called".
  int64_t Count(std::string_view name) const;
  // The names a call can have: the table's functions (table_functions.h)
  // and kPluginCallNames.
  static bool IsCallName(std::string_view name);
  // Every call of the host into the plug-in, by the name its record has.
  static constexpr std::string_view kPluginCallNames[] = {
      "load", "unload", "c4d_main", "BuildSubMenu", "RunSubCommand", "Destroy",
      "CreateLayout", "InitValues", "Command", "AskClose"};
  // The calls of every function so far, by name.
  const std::map<std::string, int64_t, std::less<>>& Counts() const;
  // Total number of service calls (value operations included).
  int64_t ServiceCallCount() const { return serviceCalls_; }

  void SetRecordValueOperations(bool on) { recordValueOperations_ = on; }
  bool RecordsValueOperations() const { return recordValueOperations_; }
  // Whether calls are recorded at all; on from the start. A host that runs
  // without a trace turns it off: every call is still counted, but no record
  // is kept, so a long session does not grow the log without bound.
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }

  // Writes Line() of every record from index `from` on, one per line.
  void WriteLines(std::ostream& out, std::size_t from = 0) const;
  // Forgets the records and the counts.
  void Clear();
  // Forgets the records alone, keeping the counts, when no recorded call is
  // still running (else does nothing): a host that has told and traced what
  // it needed of them keeps its memory flat over a long session.
  void ForgetRecords();
  // How many records were forgotten (or cleared) so far: Records()[i] is the
  // record made (Forgotten() + i)-th since the log began. A reader that
  // keeps its place as such a number is never confused by a forgetting.
  std::size_t Forgotten() const { return forgotten_; }

  // ---- host side -------------------------------------------------------
  // Throws std::invalid_argument for a name IsCallName does not know.
  void CountCall(std::string_view name, CallRecord::Direction direction);
  // The counter of a call name, the same in every log of the process. The
  // functions of table_functions.h have theirs by their place in that list
  // (kTableFunctions[i] counts in counter i), so the host's table counts
  // without looking up a name: it is called too often for that.
  // Throws std::length_error past kMaxCounters names, which the table's
  // functions and the plug-in's hooks stay far below.
  static std::size_t CounterOf(std::string_view name);
  static constexpr std::size_t kMaxCounters = 256;
  // `counter` from CounterOf: always in range, so no check is paid per call.
  void CountCall(std::size_t counter, CallRecord::Direction direction) {
    ++counts_[counter];
    if (direction == CallRecord::Direction::kToHost) ++serviceCalls_;
  }
  // Adds an unfinished record at the current depth and enters it; answers
  // its index for Finish.
  std::size_t Begin(CallRecord record);
  void Finish(std::size_t index, std::string answer, bool refused = false);
  // Notes the set file of the call that is running now, if it is recorded.
  void NoteSetFile(std::filesystem::path file, bool adds);
  // Notes the files of the copy that is running now, likewise.
  void NoteCopiedFile(std::filesystem::path source, std::filesystem::path target);
  // Notes that the running call read or wrote `bindings` bindings of its set
  // file. Called by a function's body, which makes no nested calls.
  void NoteBindings(std::size_t bindings);
  // Notes the writer's note on the call that is running now, likewise.
  void NoteWrite(std::string note);

 private:
  std::vector<CallRecord> records_;
  std::array<int64_t, kMaxCounters> counts_{};  // by CounterOf
  mutable std::map<std::string, int64_t, std::less<>> countsByName_;  // made by Counts()
  int64_t serviceCalls_ = 0;
  int depth_ = 0;
  std::size_t forgotten_ = 0;
  bool recordValueOperations_ = false;
  bool recording_ = true;
};

}  // namespace hostkit
