#include "hostkit/set_file_format.h"

#include <charconv>
#include <map>

#include "hostkit/text_quote.h"
#include "hostkit/utf8.h"
#include "hostkit/whole_file.h"

namespace hostkit {

namespace {

constexpr std::string_view kEnd = "END";

// "END <count>"; the count in plain decimal digits, no sign, no leading zero.
std::optional<std::size_t> ParseEndLine(std::string_view line) {
  if (line.size() < kEnd.size() + 1 || line.substr(0, kEnd.size() + 1) != "END ") return std::nullopt;
  const std::string_view digits = line.substr(kEnd.size() + 1);
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return count;
}

std::string HeaderLine() {
  return std::string(kSetFileMagic) + " " + std::to_string(kSetFileVersion);
}

std::string Hex(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// Chord -> the line it is bound on.
using ChordLines = std::map<std::string, int, std::less<>>;

SetFileRead Fault(std::optional<int> line, std::string what) {
  return SetFileRead{std::nullopt, SetFileFault{line, std::move(what)}};
}

// Why the first line is not the header.
std::string HeaderFault(std::string_view line) {
  const std::string magic = std::string(kSetFileMagic) + " ";
  if (line.substr(0, magic.size()) == magic) {
    return "format version " + Printable(line.substr(magic.size())) + "; this host reads version " +
           std::to_string(kSetFileVersion);
  }
  return "no " + std::string(kSetFileMagic) + " header: this is not a set file";
}

// The binding of line `number`, "<chord><TAB><command>", added to
// `bindings`; the line's fault instead when it holds none or binds a chord
// an earlier line bound.
std::optional<SetFileRead> AddBinding(std::string_view line, int number, std::vector<Shortcut>& bindings,
                                      ChordLines& chordLines) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    if (line.substr(0, kEnd.size()) == kEnd && line.find(' ') != std::string_view::npos) {
      return Fault(number, "expected \"END <number of bindings>\", found " + Quoted(line));
    }
    return Fault(number, "expected \"<chord><TAB><command>\", found " + Quoted(line));
  }
  const std::string_view chordText = line.substr(0, tab);
  const std::string_view command = line.substr(tab + 1);
  auto chord = NormalizeChord(chordText);
  if (!chord) return Fault(number, "unknown key chord " + Quoted(chordText));
  if (!IsValidCommandName(command)) {
    return Fault(number, "not a command name: " + Quoted(command) +
                             " (1 to 200 bytes, no control characters, no blank at either end)");
  }
  if (const auto first = chordLines.find(*chord); first != chordLines.end()) {
    return Fault(number, *chord + " is bound twice (first on line " + std::to_string(first->second) + ")");
  }
  chordLines.emplace(*chord, number);
  bindings.push_back(Shortcut{std::move(*chord), std::string(command)});
  return std::nullopt;
}

}  // namespace

SetFileRead ReadSetFileText(std::string_view text) {
  if (text.empty()) return Fault(std::nullopt, "the file is empty");
  if (text.size() > kMaxSetFileBytes) {
    return Fault(std::nullopt, "larger than a set file can be (more than " +
                                   std::to_string(kMaxSetFileBytes) + " bytes)");
  }
  // The first bad byte is a fault of its line, which may come before any
  // other fault is met; lines are checked in order, so it is told when
  // reached.
  const std::size_t firstBadByte = Utf8PrefixLength(text);

  std::vector<Shortcut> bindings;
  ChordLines chordLines;
  int number = 0;
  std::size_t position = 0;
  while (position < text.size()) {
    ++number;
    const std::size_t newline = text.find('\n', position);
    const bool ended = newline != std::string_view::npos;
    const std::size_t lineEnd = ended ? newline : text.size();
    // A foreign file is told as foreign, whatever bytes its first line holds.
    if (firstBadByte < lineEnd && number > 1) {
      return Fault(number, "not UTF-8 text (byte " +
                               Hex(static_cast<unsigned char>(text[firstBadByte])) + ")");
    }
    std::string_view line = text.substr(position, lineEnd - position);
    position = ended ? newline + 1 : text.size();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // A last line without its LF is a cut, whatever else it holds, so long
    // as what it holds could have been the start of a good line.
    constexpr std::string_view kCutInside = "the file ends inside this line and has no END line (it may be cut short)";
    if (number == 1) {
      const std::string header = HeaderLine();
      if (!ended && header.compare(0, line.size(), line) == 0) return Fault(number, std::string(kCutInside));
      if (line != header) return Fault(number, HeaderFault(line));
      continue;
    }
    if (const auto count = ParseEndLine(line)) {
      if (!ended) return Fault(number, "the END line has no line end (the file may be cut short)");
      if (*count != bindings.size()) {
        return Fault(number, "END says " + std::to_string(*count) + " bindings, but the file has " +
                                 std::to_string(bindings.size()));
      }
      if (position != text.size()) return Fault(number + 1, "text after the END line");
      return SetFileRead{std::move(bindings), {}};
    }
    if (!ended) return Fault(number, std::string(kCutInside));
    if (auto fault = AddBinding(line, number, bindings, chordLines)) return std::move(*fault);
  }
  return Fault(number, "no END line after this one (the file may be cut short)");
}

std::optional<std::vector<Shortcut>> ParseSetFile(std::string_view text) {
  return ReadSetFileText(text).bindings;
}

std::string SetFileFault::Text() const {
  return line ? "line " + std::to_string(*line) + ": " + what : what;
}

SetFileRead ReadSetFile(const std::filesystem::path& file) {
  WholeFileRead read = ReadRegularFile(file, kMaxSetFileBytes);
  if (!read.content) return SetFileRead{std::nullopt, SetFileFault{std::nullopt, read.Reason("set file", kMaxSetFileBytes)}};
  return ReadSetFileText(*read.content);
}

std::string FormatSetFile(const std::vector<Shortcut>& bindings) {
  std::string text = HeaderLine() + "\n";
  for (const Shortcut& binding : bindings) {
    text += binding.chord;
    text += '\t';
    text += binding.command;
    text += '\n';
  }
  text += "END " + std::to_string(bindings.size()) + "\n";
  return text;
}

}  // namespace hostkit
