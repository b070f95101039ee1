// A plug-in's resources, as the host reads them from <pluginFolder>/res/:
//
//  dialogs.dlg       the dialog layouts, each from `DIALOG <id>` to `END`,
//                    with `TEXT <text id>`, `EDIT <field id>` and
//                    `BUTTON <command id>` lines between. A layout holds no
//                    text: a dialog's title is its text with the dialog's
//                    own id, a static text's and a button's the text with
//                    their ids. Optional: without it the plug-in has no
//                    dialogs.
//  strings_<code>/   the texts in one language, the folder named by the
//                    host's code for it (us, de, jp, ...):
//    strings.str     one string resource a line: <id> "<text>". Inside the
//                    quotes \", \\ and \n are the only escapes.
//    dialogs.str     the dialogs' texts: for each dialog `DIALOG <id>`, then
//                    its texts as `<id> "<text>"` lines, then `END`.
//
// In every file blank lines and lines starting with '#' are ignored; ids are
// decimal integers from kLowestResourceId to 2147483647. Every file is
// UTF-8, and a text holds no control character (utf8.h's
// IsControlCharacter: C0 but the \n escape's line break, DEL, C1, the
// bidirectional controls, U+2028, U+2029, U+FEFF) and does not end in the
// check mark's marker KF_MENU_CHECK_MARK, which a menu would show as a check
// mark. A layout holds an EDIT field and the buttons KF_COMMAND_OK and
// KF_COMMAND_CANCEL, without which the host could not run it.
//
// strings_us is the table every language falls back to: a language without
// its folder is shown in it whole, and a string or dialog text that the
// chosen language's table lacks is taken from it. strings_us/strings.str is
// required; the other files are optional. A file with any other line or
// text, an id given twice, a dialog without END, or a layout naming a text
// that no table gives is malformed. A malformed file of another language's
// table is refused as if it were missing, its texts taken from strings_us
// and the fault kept (PluginResources::refusedFiles); a malformed file of
// strings_us or dialogs.dlg loads no resources at all. Pure functions, safe
// on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/dialog_layout.h"

namespace hostkit {

// The table every language falls back to.
inline constexpr std::string_view kFallbackLanguage = "us";
// The lowest id of a resource: 0 means none to the interface (the menu's
// separator), and no id is negative.
inline constexpr int32_t kLowestResourceId = 1;

// A text of a dialog, by the dialog's id and its own.
struct DialogTextId {
  int32_t dialog = 0;
  int32_t id = 0;
  friend bool operator==(const DialogTextId&, const DialogTextId&) = default;
};

// Why a resource file is malformed or cannot be read.
struct ResourceFault {
  std::filesystem::path file;
  std::optional<int> line;  // counted from 1; none for the file as a whole
  std::string what;
  // "<file>: line 3: expected ..." or "<file>: <what>", the file in UTF-8.
  std::string Text() const;
};

struct PluginResources {
  // The language the texts are in: the one asked for, or kFallbackLanguage
  // when the plug-in has no table for it.
  std::string language;
  std::map<int32_t, std::string> strings;
  std::vector<DialogLayout> dialogs;  // with their texts
  // What the language's table lacks, and was given from kFallbackLanguage's.
  std::vector<int32_t> fallbackStrings;
  std::vector<DialogTextId> fallbackDialogTexts;
  // The language's own files that were refused as malformed, each with its
  // first fault; their texts are among the fallback ones above.
  std::vector<ResourceFault> refusedFiles;

  const DialogLayout* FindDialog(int32_t id) const;
};


// The resources, or the first fault met.
struct LoadedResources {
  std::optional<PluginResources> resources;
  std::optional<ResourceFault> fault;  // exactly when there are no resources
};

// What one file's text holds, or its first fault (with no file named).
template <typename Content>
struct ParsedResources {
  std::optional<Content> content;
  std::optional<int> line;  // without content: where, and what is wrong
  std::string what;
};

using StringTable = std::map<int32_t, std::string>;
// Dialog id -> text id -> text.
using DialogTexts = std::map<int32_t, std::map<int32_t, std::string>>;

ParsedResources<StringTable> ParseStringResources(std::string_view text);
ParsedResources<DialogTexts> ParseDialogTexts(std::string_view text);
// The layouts, with no texts yet (titles and labels empty).
ParsedResources<std::vector<DialogLayout>> ParseDialogResources(std::string_view text);

// Whether `code` can name a language: one to eight ASCII letters a-z.
bool IsLanguageCode(std::string_view code);
// <pluginFolder>/res/strings_<code>.
std::filesystem::path LanguageFolder(const std::filesystem::path& pluginFolder, std::string_view code);
// Whether the plug-in has a table for `code`: its folder exists.
bool HasLanguageTable(const std::filesystem::path& pluginFolder, std::string_view code);
// The codes of every strings_<code> folder in <pluginFolder>/res, sorted.
std::vector<std::string> LanguageTables(const std::filesystem::path& pluginFolder);

// The resources in `<pluginFolder>/res` in `language`, falling back to
// kFallbackLanguage as above.
LoadedResources LoadPluginResources(const std::filesystem::path& pluginFolder,
                                    std::string_view language = kFallbackLanguage);

}  // namespace hostkit
