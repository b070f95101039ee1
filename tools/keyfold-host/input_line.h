// One line of the host's input (a script, piped input, the console), read in
// bounded pieces: a line longer than the host takes is refused as it is
// read, never held whole, so a line of any length costs the host no more
// memory than the longest it takes.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace keyfold_host {

// The longest line the host takes, in bytes without its line end: room for
// `choose` and the longest path Windows takes (32,767 UTF-16 units, each at
// most three bytes of UTF-8), and far beyond any set name or command.
inline constexpr std::size_t kMaxInputLineBytes = 128 * 1024;

struct InputLine {
  // The line without its line end (LF; a CR before it stays), or, for a
  // line that is too long, nothing.
  std::string text;
  // The whole line's length in bytes, which exceeds kMaxInputLineBytes for
  // a line that is too long.
  std::size_t length = 0;

  bool TooLong() const { return length > kMaxInputLineBytes; }
};

// The next line of `in`, or nothing at its end, with the stream's state set
// as std::getline sets it. The part of a too-long line past the limit is
// read and dropped.
std::optional<InputLine> ReadInputLine(std::istream& in);

// What the host says of a line that is too long, without "error: ":
// "the line is 104857600 bytes long; the host takes lines of at most
// 131072 bytes, so it was dropped".
std::string TooLongLine(const InputLine& line);

// Why `text` cannot be typed into a dialog's field, without "error: ", or
// nothing when it can: a field takes UTF-8 alone, so that the plug-in never
// sees a name the system could not keep ("the text is not UTF-8 (byte 0xE9
// at byte 4); a dialog's field takes UTF-8 only, so nothing was typed").
std::optional<std::string> WhyNotFieldText(std::string_view text);

}  // namespace keyfold_host
