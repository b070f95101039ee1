#include "keyfold-host/line_editing.h"

#include <algorithm>

#include "hostkit/path_rules.h"
#include "hostkit/text_quote.h"

namespace keyfold_host {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool IsControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

TabStep StepOfTab(const std::string& before, const Completer& completer) {
  TabStep step;
  step.from = before.size();
  const Completion completion = completer ? completer(before) : Completion{};
  if (completion.candidates.empty() || completion.start > before.size()) {
    step.nothing = true;
    return step;
  }
  const std::string typed = before.substr(completion.start);
  const std::string common = CommonPrefix(completion.candidates);
  const bool single = completion.candidates.size() == 1;
  // A name from a file may hold control characters, which no line takes:
  // such a name is listed, never put into the line.
  const bool insertable = std::none_of(common.begin(), common.end(), IsControlCharacter);
  if (common != typed && common.size() >= typed.size() && insertable) {
    // A candidate may differ from what was typed before its end, as a
    // quoted name does: the typed text is replaced.
    step.from = completion.start;
    // A folder's path ends in a separator, and its names follow it.
    const bool folder = common.back() == '/' || (common.back() == '\\' && hostkit::kPlatformPathStyle == hostkit::PathStyle::kWindows);
    step.replacement = common + (single && !folder ? " " : "");
  } else if (single && insertable) {
    step.replacement = " ";
  } else {
    // The names come from files: escaped, so that none can drive the terminal.
    step.listing = "\n";
    for (const std::string& candidate : completion.candidates) {
      step.listing += "  " + hostkit::Printable(candidate) + "\n";
    }
  }
  return step;
}

std::string CommonPrefix(const std::vector<std::string>& candidates) {
  if (candidates.empty()) return "";
  std::string prefix = candidates.front();
  for (const std::string& candidate : candidates) {
    const auto differ = std::mismatch(prefix.begin(), prefix.end(), candidate.begin(), candidate.end());
    prefix.erase(differ.first, prefix.end());
  }
  // Candidates that part inside a letter ("é" and "è" share their first
  // byte) have in common only what comes before it.
  std::size_t lead = prefix.size();
  while (lead > 0 && IsContinuationByte(prefix[lead - 1])) --lead;
  if (lead > 0) {
    const auto first = static_cast<unsigned char>(prefix[lead - 1]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (prefix.size() - (lead - 1) < length) prefix.erase(lead - 1);
  }
  return prefix;
}

std::optional<std::string> ControlCharacterRefusal(const std::string& line) {
  std::string named;
  int count = 0;
  for (char c : line) {
    if (!IsControlCharacter(c) || named.find(hostkit::Printable(std::string(1, c))) != std::string::npos) continue;
    named += (count++ == 0 ? "" : " ") + hostkit::Printable(std::string(1, c));
  }
  if (count == 0) return std::nullopt;
  return "error: the control character" + std::string(count == 1 ? " " : "s ") + named + (count == 1 ? " was" : " were") +
         " taken out of the line (no command or name takes one); edit it and press Enter\n";
}

std::string WithoutControlCharacters(const std::string& line) {
  std::string kept;
  for (char c : line) {
    if (!IsControlCharacter(c)) kept += c;
  }
  return kept;
}

}  // namespace keyfold_host
