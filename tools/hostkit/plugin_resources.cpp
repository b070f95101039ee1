#include "hostkit/plugin_resources.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <set>
#include <utility>
#include <system_error>

#include "host/host_interface.h"
#include "hostkit/path_rules.h"
#include "hostkit/plugin_folder_layout.h"
#include "hostkit/utf8.h"
#include "hostkit/whole_file.h"

namespace hostkit {

namespace {

// Resource files are a few kilobytes; this only keeps a wrong file from
// being read whole.
constexpr std::size_t kMaxResourceFileBytes = 1 << 20;

// Reads the tokens of one resource line, left to right.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  bool Integer(int32_t& value) {
    SkipBlanks();
    const char* begin = rest_.data();
    auto [end, error] = std::from_chars(begin, begin + rest_.size(), value);
    if (error != std::errc() || end == begin) return false;
    rest_.remove_prefix(static_cast<std::size_t>(end - begin));
    return rest_.empty() || IsBlank(rest_.front());
  }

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

// Calls `line(text, number)` for every line that is neither blank nor a
// comment, numbered from 1; stops at the first that answers false, and gives
// its number, or 0 when every line answered true.
template <typename Fn>
int FirstRefusedLine(std::string_view text, Fn&& line) {
  int number = 0;
  while (!text.empty()) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view current = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    std::size_t first = current.find_first_not_of(" \t");
    if (first == std::string_view::npos || current[first] == '#') continue;
    if (!line(current, number)) return number;
  }
  return 0;
}

// The first fault of a text, at `line`.
template <typename Content>
ParsedResources<Content> Fault(int line, std::string what) {
  return ParsedResources<Content>{std::nullopt, line, std::move(what)};
}

const char kTextLine[] = "expected <id> \"<text>\"";

// What reading a `<id> "<text>"` line into a table came to.
enum class TextLine { kAdded, kMalformed, kIdTwice, kRefused };

// Why an id cannot name a resource, or nothing.
std::optional<std::string> WhyNotResourceId(int32_t id) {
  if (id >= kLowestResourceId) return std::nullopt;
  return "id " + std::to_string(id) + " is outside the resource range (" + std::to_string(kLowestResourceId) +
         " to " + std::to_string(std::numeric_limits<int32_t>::max()) + ")";
}

// Why a text cannot be shown as it is, or nothing: what the host would show
// of it is not what the file says, or hides or reorders what is around it.
// A line break comes from the \n escape alone, and may stay.
// The file was found UTF-8 before (FirstLineNotUtf8), and no escape makes
// anything else.
std::optional<std::string> WhyNotShown(std::string_view text) {
  if (const auto control = FirstControlCharacter(text, U"\n")) {
    return "the text holds the control character " + control->Name() +
           ", which would break, hide or reorder what is shown";
  }
  if (text.ends_with(KF_MENU_CHECK_MARK)) {
    return std::string("the text ends in \"") + KF_MENU_CHECK_MARK + "\", which a menu shows as a check mark";
  }
  return std::nullopt;
}

TextLine ReadTextLine(std::string_view line, std::map<int32_t, std::string>& texts, int32_t& id,
                      std::string& why) {
  LineReader reader(line);
  std::string value;
  if (!reader.Integer(id) || !reader.Quoted(value) || !reader.AtEnd()) return TextLine::kMalformed;
  if (auto refused = WhyNotResourceId(id)) {
    why = std::move(*refused);
    return TextLine::kRefused;
  }
  if (auto refused = WhyNotShown(value)) {
    why = std::move(*refused);
    return TextLine::kRefused;
  }
  return texts.emplace(id, std::move(value)).second ? TextLine::kAdded : TextLine::kIdTwice;
}

// The line of the first byte of `text` that is not UTF-8 (a comment's
// too), with the byte; nothing when it is all UTF-8.
std::optional<std::pair<int, std::string>> FirstLineNotUtf8(std::string_view text) {
  const std::size_t bad = Utf8PrefixLength(text);
  if (bad == text.size()) return std::nullopt;
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n'));
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[bad])));
  return std::pair<int, std::string>{line, "not UTF-8 text (byte " + std::string(byte) + ")"};
}

// Reads a file of sections from `DIALOG <id>` to `END`: `begin(id)` at
// each DIALOG line, `inside(dialog, keyword, reader, line, why)` for each
// line between, which answers false, saying why, for a line it refuses. The
// first fault's line and what is wrong there, or line 0.
template <typename Begin, typename Inside, typename End>
std::pair<int, std::string> ReadDialogSections(std::string_view text, Begin begin, Inside inside, End end) {
  if (auto notUtf8 = FirstLineNotUtf8(text)) return std::move(*notUtf8);
  std::set<int32_t> ids;
  bool open = false;
  int32_t dialog = 0;
  int openedAt = 0;
  std::string what;
  const int line = FirstRefusedLine(text, [&](std::string_view current, int number) {
    LineReader reader(current);
    const std::string_view keyword = reader.Word();
    if (keyword == "DIALOG") {
      if (open) {
        what = "dialog " + std::to_string(dialog) + " has no END before this line";
        return false;
      }
      if (!reader.Integer(dialog) || !reader.AtEnd()) {
        what = "expected DIALOG <id>";
        return false;
      }
      if (auto refused = WhyNotResourceId(dialog)) {
        what = std::move(*refused);
        return false;
      }
      if (!ids.insert(dialog).second) {
        what = "dialog " + std::to_string(dialog) + " is given twice";
        return false;
      }
      open = true;
      openedAt = number;
      begin(dialog);
      return true;
    }
    if (!open) {
      what = "expected DIALOG <id>";
      return false;
    }
    if (keyword == "END") {
      open = false;
      what = "expected END alone";
      return reader.AtEnd() && end(dialog, what);
    }
    return inside(dialog, keyword, reader, current, what);
  });
  if (line != 0) return {line, what};
  if (open) return {openedAt, "dialog " + std::to_string(dialog) + " has no END"};
  return {0, {}};
}

}  // namespace

const DialogLayout* PluginResources::FindDialog(int32_t id) const {
  for (const DialogLayout& layout : dialogs) {
    if (layout.id == id) return &layout;
  }
  return nullptr;
}

std::string ResourceFault::Text() const {
  return paths::FromFileSystem(file) + ": " + (line ? "line " + std::to_string(*line) + ": " : std::string()) + what;
}

ParsedResources<StringTable> ParseStringResources(std::string_view text) {
  if (auto notUtf8 = FirstLineNotUtf8(text)) return Fault<StringTable>(notUtf8->first, std::move(notUtf8->second));
  StringTable strings;
  TextLine read = TextLine::kAdded;
  int32_t id = 0;
  std::string why;
  const int line = FirstRefusedLine(text, [&](std::string_view current, int) {
    read = ReadTextLine(current, strings, id, why);
    return read == TextLine::kAdded;
  });
  if (line == 0) return {std::move(strings), std::nullopt, {}};
  if (read == TextLine::kIdTwice) return Fault<StringTable>(line, "string " + std::to_string(id) + " is given twice");
  if (read == TextLine::kRefused) return Fault<StringTable>(line, "string " + std::to_string(id) + ": " + why);
  return Fault<StringTable>(line, kTextLine);
}

ParsedResources<DialogTexts> ParseDialogTexts(std::string_view text) {
  DialogTexts dialogs;
  auto [line, what] = ReadDialogSections(
      text, [&](int32_t dialog) { dialogs[dialog]; },
      [&](int32_t dialog, std::string_view, LineReader&, std::string_view current, std::string& why) {
        int32_t id = 0;
        std::string refused;
        const TextLine read = ReadTextLine(current, dialogs[dialog], id, refused);
        if (read == TextLine::kAdded) return true;
        const std::string text = "text " + std::to_string(id) + " of dialog " + std::to_string(dialog);
        why = read == TextLine::kIdTwice  ? text + " is given twice"
              : read == TextLine::kRefused ? text + ": " + refused
                                           : std::string(kTextLine) + " or END";
        return false;
      },
      [](int32_t, std::string&) { return true; });
  if (line != 0) return Fault<DialogTexts>(line, std::move(what));
  return {std::move(dialogs), std::nullopt, {}};
}

ParsedResources<std::vector<DialogLayout>> ParseDialogResources(std::string_view text) {
  std::vector<DialogLayout> dialogs;
  auto [line, what] = ReadDialogSections(
      text, [&](int32_t dialog) { dialogs.push_back(DialogLayout{dialog, {}, {}}); },
      [&](int32_t, std::string_view keyword, LineReader& reader, std::string_view, std::string& why) {
        why = "expected TEXT <text id>, EDIT <field id>, BUTTON <command id> or END";
        DialogElement element;
        if (keyword == "TEXT") {
          element.kind = DialogElement::Kind::kText;
        } else if (keyword == "EDIT") {
          element.kind = DialogElement::Kind::kEdit;
        } else if (keyword == "BUTTON") {
          element.kind = DialogElement::Kind::kButton;
        } else {
          return false;
        }
        if (!reader.Integer(element.id) || !reader.AtEnd()) return false;
        if (auto refused = WhyNotResourceId(element.id)) {
          why = std::move(*refused);
          return false;
        }
        dialogs.back().elements.push_back(std::move(element));
        return true;
      },
      [&](int32_t dialog, std::string& why) {
        // A layout the host can run: a field to type into, and the buttons
        // that close it either way.
        const auto has = [&](DialogElement::Kind kind, std::optional<int32_t> id) {
          return std::any_of(dialogs.back().elements.begin(), dialogs.back().elements.end(),
                             [&](const DialogElement& e) { return e.kind == kind && (!id || e.id == *id); });
        };
        const std::string layout = "dialog " + std::to_string(dialog);
        if (!has(DialogElement::Kind::kEdit, std::nullopt)) {
          why = layout + " has no EDIT field";
          return false;
        }
        for (const auto& [button, name] : {std::pair{KF_COMMAND_OK, "OK"}, std::pair{KF_COMMAND_CANCEL, "Cancel"}}) {
          if (!has(DialogElement::Kind::kButton, button)) {
            why = layout + " has no BUTTON " + std::to_string(button) + " (" + name + ")";
            return false;
          }
        }
        return true;
      });
  if (line != 0) return Fault<std::vector<DialogLayout>>(line, std::move(what));
  return {std::move(dialogs), std::nullopt, {}};
}

bool IsLanguageCode(std::string_view code) {
  return !code.empty() && code.size() <= 8 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::filesystem::path LanguageFolder(const std::filesystem::path& pluginFolder, std::string_view code) {
  return pluginFolder / plugin_folder::kResourceFolder /
         (std::string(plugin_folder::kLanguageFolderPrefix) + std::string(code));
}

bool HasLanguageTable(const std::filesystem::path& pluginFolder, std::string_view code) {
  std::error_code error;
  return IsLanguageCode(code) && std::filesystem::is_directory(LanguageFolder(pluginFolder, code), error);
}

std::vector<std::string> LanguageTables(const std::filesystem::path& pluginFolder) {
  constexpr std::string_view kPrefix = plugin_folder::kLanguageFolderPrefix;
  std::vector<std::string> codes;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(pluginFolder / plugin_folder::kResourceFolder, error)) {
    const std::string name = paths::FromFileSystem(entry.path().filename());
    if (name.rfind(kPrefix, 0) != 0 || !IsLanguageCode(std::string_view(name).substr(kPrefix.size()))) continue;
    if (entry.is_directory(error)) codes.push_back(name.substr(kPrefix.size()));
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

namespace {

// The texts of one language's folder.
struct LanguageTable {
  StringTable strings;
  DialogTexts dialogTexts;
};

// `file` read whole; nothing when it is missing and not `required`.
std::optional<ResourceFault> ReadResourceFile(const std::filesystem::path& file, bool required,
                                              std::optional<std::string>& text) {
  std::error_code error;
  if (!required && !std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
  WholeFileRead read = ReadRegularFile(file, kMaxResourceFileBytes);
  if (read.content) {
    text = std::move(read.content);
    return std::nullopt;
  }
  return ResourceFault{file, std::nullopt, read.Reason("resource file", kMaxResourceFileBytes)};
}

// The content of `file` parsed by `parse` into `into`, or why not.
template <typename Content, typename Parse>
std::optional<ResourceFault> ReadParsed(const std::filesystem::path& file, bool required, Parse parse,
                                        Content& into) {
  std::optional<std::string> text;
  if (auto fault = ReadResourceFile(file, required, text)) return fault;
  if (!text) return std::nullopt;
  ParsedResources<Content> parsed = parse(*text);
  if (!parsed.content) return ResourceFault{file, parsed.line, std::move(parsed.what)};
  into = std::move(*parsed.content);
  return std::nullopt;
}

std::optional<ResourceFault> ReadLanguageTable(const std::filesystem::path& folder, bool required,
                                               LanguageTable& table) {
  if (auto fault = ReadParsed(folder / plugin_folder::kStringsFile, required, ParseStringResources, table.strings)) return fault;
  return ReadParsed(folder / plugin_folder::kDialogTextsFile, false, ParseDialogTexts, table.dialogTexts);
}

// A language's own table, each of its files read as if missing when it is
// refused, its fault kept in `refused`: its texts come from the fallback.
LanguageTable ReadOwnLanguageTable(const std::filesystem::path& folder, std::vector<ResourceFault>& refused) {
  LanguageTable table;
  if (auto fault = ReadParsed(folder / plugin_folder::kStringsFile, false, ParseStringResources, table.strings)) {
    table.strings.clear();
    refused.push_back(std::move(*fault));
  }
  if (auto fault = ReadParsed(folder / plugin_folder::kDialogTextsFile, false, ParseDialogTexts, table.dialogTexts)) {
    table.dialogTexts.clear();
    refused.push_back(std::move(*fault));
  }
  return table;
}

const std::string* FindText(const DialogTexts& texts, DialogTextId text) {
  const auto dialog = texts.find(text.dialog);
  if (dialog == texts.end()) return nullptr;
  const auto found = dialog->second.find(text.id);
  return found == dialog->second.end() ? nullptr : &found->second;
}

LoadedResources Refused(ResourceFault fault) { return LoadedResources{std::nullopt, std::move(fault)}; }

}  // namespace

LoadedResources LoadPluginResources(const std::filesystem::path& pluginFolder, std::string_view language) {
  PluginResources resources;
  resources.language = HasLanguageTable(pluginFolder, language) ? language : kFallbackLanguage;
  const bool fallsBack = resources.language != kFallbackLanguage;
  const std::filesystem::path fallbackFolder = LanguageFolder(pluginFolder, kFallbackLanguage);
  LanguageTable fallback, own;
  if (auto fault = ReadLanguageTable(fallbackFolder, true, fallback)) return Refused(std::move(*fault));
  if (fallsBack) {
    own = ReadOwnLanguageTable(LanguageFolder(pluginFolder, resources.language), resources.refusedFiles);
  } else {
    own = std::move(fallback);
  }

  resources.strings = std::move(own.strings);
  if (fallsBack) {
    for (const auto& [id, text] : fallback.strings) {
      if (resources.strings.emplace(id, text).second) resources.fallbackStrings.push_back(id);
    }
  }

  const std::filesystem::path layoutFile = pluginFolder / plugin_folder::kResourceFolder / plugin_folder::kLayoutFile;
  if (auto fault = ReadParsed(layoutFile, false, ParseDialogResources, resources.dialogs)) {
    return Refused(std::move(*fault));
  }
  // Every text a layout names, from the language's own table or else the
  // fallback's.
  std::optional<ResourceFault> missing;
  const auto textOf = [&](int32_t dialog, int32_t id) {
    const DialogTextId text{dialog, id};
    if (const std::string* found = FindText(own.dialogTexts, text)) return *found;
    if (const std::string* found = fallsBack ? FindText(fallback.dialogTexts, text) : nullptr) {
      resources.fallbackDialogTexts.push_back(text);
      return *found;
    }
    if (!missing) {
      missing = ResourceFault{fallbackFolder / plugin_folder::kDialogTextsFile, std::nullopt,
                              "no text " + std::to_string(id) + " for dialog " + std::to_string(dialog) +
                                  ", which " + layoutFile.filename().string() + " names"};
    }
    return std::string();
  };
  for (DialogLayout& layout : resources.dialogs) {
    layout.title = textOf(layout.id, layout.id);
    for (DialogElement& element : layout.elements) {
      if (element.kind != DialogElement::Kind::kEdit) element.label = textOf(layout.id, element.id);
    }
  }
  if (missing) return Refused(std::move(*missing));
  return LoadedResources{std::move(resources), std::nullopt};
}

}  // namespace hostkit
