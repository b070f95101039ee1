// The language the host shows the plug-in's texts in, chosen as the
// application chooses from its interface language: the one the command line
// names, or else the first of the user's languages the plug-in has a table
// for, or else English (hostkit::kFallbackLanguage).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/plugin_resources.h"
#include "keyfold-host/platform.h"

namespace keyfold_host {

// The host's code for a locale name, POSIX's ("de_DE.UTF-8", "sr_RS@latin",
// "C") or Windows' ("de-DE", "zh-Hans-CN"): the language part, except where
// the host's table says otherwise (ja is jp, ko kr, cs cz, zh cn or tw by
// script and region, English and the C locale us). Empty when the name
// starts with no letter.
std::string LanguageCodeOf(std::string_view localeName);

struct LanguageChoice {
  std::string code;    // the table the texts come from
  std::string reason;  // why, for the host's line: "from LANG=de_DE.UTF-8"
};

// `given` is the --language value, or none; then `user` decides. `tables`
// are the codes the plug-in has a table for. The value is a host code or a
// locale name, letter case aside ("jp", "ja", "ja-JP", "ja_JP.UTF-8"); one
// that leads to no table is answered with English and the known codes.
LanguageChoice ChooseLanguage(const std::optional<std::string>& given, const UserLanguages& user,
                              const std::vector<std::string>& tables);

// The one line that names what the chosen table lacks and is shown in
// English instead, or nothing: "strings_de lacks 10009; its English text is
// shown".
std::optional<std::string> FallbackLine(const hostkit::PluginResources& resources);

}  // namespace keyfold_host
