// The host's set-file format: a whole shortcut table as UTF-8 text.
//
//   KEYFOLD-SHORTCUTS 1          header: magic word and format version
//   Ctrl+Z<TAB>Undo              one binding a line: chord, one TAB, command
//   E<TAB>Move
//   END 2                        the number of binding lines above
//
// Every line, the last included, ends in LF; a CR before the LF is allowed
// and ignored, so a file edited on Windows still loads. The chord is in any
// spelling that NormalizeChord accepts and no chord may appear twice (after
// normalising); the command is a valid command name (shortcut_table.h). A set
// with no binding is "KEYFOLD-SHORTCUTS 1", "END 0".
//
// A file is accepted whole or not at all. It is refused when it is empty,
// larger than kMaxSetFileBytes, not UTF-8, lacks the header (a foreign file)
// or has another version, has a line that is not a binding, has a duplicate
// chord, lacks the END line or its final LF, has anything after the END line,
// or when the END count differs from the number of bindings (so a file cut
// short at any byte is refused). The parser names the first fault it meets,
// with its line where one line is at fault.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/shortcut.h"

namespace hostkit {

inline constexpr std::string_view kSetFileMagic = "KEYFOLD-SHORTCUTS";
inline constexpr int kSetFileVersion = 1;
// Far above any real table (a few thousand bindings); keeps a foreign file
// picked by mistake, say a scene of some gigabytes, from being read whole.
inline constexpr std::size_t kMaxSetFileBytes = 1 << 20;

// Why a set file was not loaded or saved: the line at fault when one line
// is (a set file's content), else none (the file as a whole, or the system's
// reason: "No such file or directory", "Permission denied").
struct SetFileFault {
  std::optional<int> line;
  std::string what;
  // "line 3: expected ..." or just `what`.
  std::string Text() const;
  friend bool operator==(const SetFileFault&, const SetFileFault&) = default;
};

// What a load or a save of a set file came to: done, or its fault.
struct SetFileOutcome {
  std::optional<SetFileFault> fault;
  std::size_t bindings = 0;  // without a fault: how many were read or written
  std::string note;          // of a save: the writer's note (WriteOutcome::note)
  explicit operator bool() const { return !fault.has_value(); }
};

// A set file's bindings, or why there are none.
struct SetFileRead {
  std::optional<std::vector<Shortcut>> bindings;  // chords canonical, in file order
  SetFileFault fault;                             // when there are no bindings
};

// The bindings the text holds, or its first fault: the line (counted from
// 1) and what is wrong there, e.g. line 3: expected "<chord><TAB><command>".
SetFileRead ReadSetFileText(std::string_view text);

// The bindings alone; nothing when the text is not a valid set file.
std::optional<std::vector<Shortcut>> ParseSetFile(std::string_view text);

// The set file `file` read and parsed: its bindings, or its first fault. A
// file that is missing, a folder or unreadable gets the system's reason; one
// larger than kMaxSetFileBytes its size.
SetFileRead ReadSetFile(const std::filesystem::path& file);

// The set file of `bindings`, which must hold valid, distinct chords and
// valid command names (as every ShortcutTable does).
std::string FormatSetFile(const std::vector<Shortcut>& bindings);

}  // namespace hostkit
