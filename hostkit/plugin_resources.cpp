/*
 * Turns the text of a plug-in's resource files into string and dialog tables. LoadPluginResources
 * reads each file under a size limit and hands its text to the matching parser. Both parsers walk
 * the text with ForEachLine and take each line apart with a LineReader, which consumes tokens from
 * the left. The first false from a token read or a duplicate check ends the parse, so a caller
 * gets complete tables or nothing.
 */
#include "hostkit/plugin_resources.h"

#include <charconv>
#include <set>

#include "hostkit/set_file_io.h"

namespace hostkit {

namespace {

// Resource files are a few kilobytes; this only keeps a wrong file from
// being read whole.
constexpr std::size_t kMaxResourceFileBytes = 1 << 20;

// Reads the tokens of one resource line, left to right.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  // from_chars takes a minus sign but skips no blanks, so they are skipped first. A value beyond
  // 32 bits sets the error and is refused.
  bool Integer(int32_t& value) {
    SkipBlanks();
    const char* begin = rest_.data();
    auto [end, error] = std::from_chars(begin, begin + rest_.size(), value);
    if (error != std::errc() || end == begin) return false;
    rest_.remove_prefix(static_cast<std::size_t>(end - begin));
    // The number must end at a blank or at the line's end: "12 x" reads 12 and leaves " x", while
    // "12x" is refused.
    return rest_.empty() || IsBlank(rest_.front());
  }

  // Decodes while scanning, so `"a\"b"` yields a"b. On failure `text` may hold part of the string
  // and the reader has not moved past it; callers then give up the whole line.
  bool Quoted(std::string& text) {
    SkipBlanks();
    if (rest_.empty() || rest_.front() != '"') return false;
    text.clear();
    for (std::size_t i = 1; i < rest_.size(); ++i) {
      char c = rest_[i];
      if (c == '"') {
        rest_.remove_prefix(i + 1);
        return true;
      }
      if (c == '\\') {
        // Stepping onto the escaped character here keeps an escaped quote from ending the text. A
        // backslash that ends the line has nothing to escape.
        if (++i == rest_.size()) return false;
        switch (rest_[i]) {
          case '"': text += '"'; break;
          case '\\': text += '\\'; break;
          case 'n': text += '\n'; break;
          default: return false;
        }
        continue;
      }
      text += c;
    }
    return false;  // no closing quote
  }

  // Empty when only blanks remain. The view points into the parsed text and is valid only as long
  // as that is.
  std::string_view Word() {
    SkipBlanks();
    std::size_t end = 0;
    while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
    std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
  }

  bool AtEnd() {
    SkipBlanks();
    return rest_.empty();
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

// Calls `line` for every line that is neither blank nor a comment; stops and
// answers false as soon as it answers false.
template <typename Fn>
bool ForEachLine(std::string_view text, Fn&& line) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view current = text.substr(0, end);
    // A last line without LF gives npos, and npos + 1 wraps to 0: removing that many would leave
    // the text unchanged and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The CR goes before the blank test, so an empty Windows line counts as blank. LineReader does
    // not treat CR as a blank, and AtEnd would fail on it.
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    std::size_t first = current.find_first_not_of(" \t");
    if (first == std::string_view::npos || current[first] == '#') continue;
    if (!line(current)) return false;
  }
  return true;
}

}  // namespace

// The pointer leads into `dialogs` and dangles once that vector is changed or destroyed.
const DialogLayout* PluginResources::FindDialog(int32_t id) const {
  for (const DialogLayout& layout : dialogs) {
    if (layout.id == id) return &layout;
  }
  return nullptr;
}

std::optional<std::map<int32_t, std::string>> ParseStringResources(std::string_view text) {
  std::map<int32_t, std::string> strings;
  bool ok = ForEachLine(text, [&](std::string_view line) {
    LineReader reader(line);
    int32_t id = 0;
    std::string value;
    if (!reader.Integer(id) || !reader.Quoted(value) || !reader.AtEnd()) return false;
    // emplace keeps the first entry and reports false for an id already present, which fails the
    // parse.
    return strings.emplace(id, std::move(value)).second;
  });
  if (!ok) return std::nullopt;
  return strings;
}

std::optional<std::vector<DialogLayout>> ParseDialogResources(std::string_view text) {
  std::vector<DialogLayout> dialogs;
  std::set<int32_t> ids;
  // True between a DIALOG line and its END; while it is, dialogs.back() is the dialog being
  // filled.
  bool open = false;
  bool ok = ForEachLine(text, [&](std::string_view line) {
    LineReader reader(line);
    std::string_view keyword = reader.Word();
    if (keyword == "DIALOG") {
      DialogLayout layout;
      if (open || !reader.Integer(layout.id) || !reader.Quoted(layout.title)) return false;
      if (!ids.insert(layout.id).second) return false;
      dialogs.push_back(std::move(layout));
      open = true;
      return reader.AtEnd();
    }
    // Besides refusing stray lines, this keeps dialogs.back() below from being called on an empty
    // vector.
    if (!open) return false;
    if (keyword == "END") {
      open = false;
      return reader.AtEnd();
    }
    DialogElement element;
    if (keyword == "TEXT") {
      element.kind = DialogElement::Kind::kText;
      if (!reader.Quoted(element.label)) return false;
    } else if (keyword == "EDIT") {
      element.kind = DialogElement::Kind::kEdit;
      if (!reader.Integer(element.id)) return false;
    } else if (keyword == "BUTTON") {
      element.kind = DialogElement::Kind::kButton;
      if (!reader.Integer(element.id) || !reader.Quoted(element.label)) return false;
    } else {
      return false;
    }
    dialogs.back().elements.push_back(std::move(element));
    return reader.AtEnd();
  });
  // A dialog still open here ran to the end of the text without END.
  if (!ok || open) return std::nullopt;
  return dialogs;
}

std::optional<PluginResources> LoadPluginResources(const std::filesystem::path& pluginFolder) {
  const std::filesystem::path res = pluginFolder / "res";
  std::optional<std::string> stringsText = ReadWholeFile(res / "strings.str", kMaxResourceFileBytes);
  if (!stringsText) return std::nullopt;
  PluginResources resources;
  auto strings = ParseStringResources(*stringsText);
  if (!strings) return std::nullopt;
  resources.strings = std::move(*strings);

  std::error_code error;
  const std::filesystem::path dialogsFile = res / "dialogs.dlg";
  // With an error code passed, exists answers false instead of throwing when the query fails, so
  // that case also counts as having no dialogs.
  if (std::filesystem::exists(dialogsFile, error)) {
    std::optional<std::string> dialogsText = ReadWholeFile(dialogsFile, kMaxResourceFileBytes);
    if (!dialogsText) return std::nullopt;
    auto dialogs = ParseDialogResources(*dialogsText);
    if (!dialogs) return std::nullopt;
    resources.dialogs = std::move(*dialogs);
  }
  return resources;
}

}  // namespace hostkit
