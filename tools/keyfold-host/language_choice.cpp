#include "keyfold-host/language_choice.h"

#include <algorithm>
#include <vector>

#include "hostkit/plugin_folder_layout.h"

namespace keyfold_host {

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return lowered;
}

// Where a locale's language is not its code. A row with a subtag (a script
// or a region) applies when the name holds it, and the first such row wins;
// a row without applies to the language whatever follows it.
struct CodeRow {
  std::string_view language;
  std::string_view subtag;
  std::string_view code;
};

constexpr CodeRow kCodeRows[] = {
    {"en", "", "us"},      {"ja", "", "jp"},      {"ko", "", "kr"},      {"cs", "", "cz"},
    {"zh", "hans", "cn"},  {"zh", "hant", "tw"},  {"zh", "tw", "tw"},    {"zh", "hk", "tw"},
    {"zh", "mo", "tw"},    {"zh", "", "cn"},      {"c", "", "us"},       {"posix", "", "us"},
};

}  // namespace

std::string LanguageCodeOf(std::string_view localeName) {
  // POSIX names end in .codeset and @modifier, which say nothing of the
  // language.
  const std::string name = Lowered(localeName.substr(0, localeName.find_first_of(".@")));
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
    parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  const std::string& language = parts.front();
  if (language.empty() || language.front() < 'a' || language.front() > 'z') return {};
  const CodeRow* general = nullptr;
  for (const CodeRow& row : kCodeRows) {
    if (row.language != language) continue;
    if (row.subtag.empty()) {
      if (!general) general = &row;
    } else if (std::find(parts.begin() + 1, parts.end(), row.subtag) != parts.end()) {
      return std::string(row.code);
    }
  }
  return std::string(general ? general->code : std::string_view(language));
}

LanguageChoice ChooseLanguage(const std::optional<std::string>& given, const UserLanguages& user,
                              const std::vector<std::string>& tables) {
  const std::string fallback(hostkit::kFallbackLanguage);
  const auto hasTable = [&](std::string_view code) {
    return std::find(tables.begin(), tables.end(), code) != tables.end();
  };
  if (given) {
    // The host's own code first, so that a code that is also another
    // language's ISO code keeps its table.
    for (const std::string& code : {Lowered(*given), LanguageCodeOf(*given)}) {
      if (!code.empty() && hasTable(code)) return {code, "from --language"};
    }
    std::string known;
    for (const std::string& code : tables) known += (known.empty() ? "" : " ") + code;
    return {fallback, "--language " + *given + " has no table; the known codes are " + known};
  }
  if (user.names.empty()) return {fallback, user.source};
  for (const std::string& name : user.names) {
    const std::string code = LanguageCodeOf(name);
    if (!code.empty() && hasTable(code)) return {code, "from " + user.source};
  }
  return {fallback,
          "from " + user.source + (user.names.size() == 1 ? ", which has no table" : ", none of which has a table")};
}

std::optional<std::string> FallbackLine(const hostkit::PluginResources& resources) {
  std::vector<std::string> lacking;
  for (const int32_t id : resources.fallbackStrings) lacking.push_back(std::to_string(id));
  for (const hostkit::DialogTextId& text : resources.fallbackDialogTexts) {
    lacking.push_back("dialog " + std::to_string(text.dialog) + "'s text " + std::to_string(text.id));
  }
  if (lacking.empty()) return std::nullopt;
  std::string line = std::string(hostkit::plugin_folder::kLanguageFolderPrefix) + resources.language + " lacks";
  for (std::size_t i = 0; i < lacking.size(); ++i) line += (i == 0 ? " " : ", ") + lacking[i];
  return line + (lacking.size() == 1 ? "; its English text is shown" : "; their English texts are shown");
}

}  // namespace keyfold_host
