// How keyfold-host names a locale by the host's language codes, and which
// table it takes from the command line or the user's languages.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "keyfold-host/language_choice.h"

namespace keyfold_host {
namespace {

struct LocaleCase {
  const char* name;
  const char* code;
};

std::ostream& operator<<(std::ostream& out, const LocaleCase& c) { return out << c.name; }

class LocaleCodeTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleCodeTest, IsTheHostsCodeForTheLanguage) {
  EXPECT_EQ(LanguageCodeOf(GetParam().name), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LocaleCodeTest,
    ::testing::Values(LocaleCase{"en_US.UTF-8", "us"}, LocaleCase{"en_GB", "us"}, LocaleCase{"en-US", "us"},
                      LocaleCase{"C", "us"}, LocaleCase{"C.UTF-8", "us"}, LocaleCase{"POSIX", "us"},
                      LocaleCase{"de_DE.UTF-8", "de"}, LocaleCase{"de_AT@euro", "de"}, LocaleCase{"de-CH", "de"},
                      LocaleCase{"ja_JP.UTF-8", "jp"}, LocaleCase{"ja-JP", "jp"}, LocaleCase{"fr_CA", "fr"},
                      LocaleCase{"es_MX.UTF-8", "es"}, LocaleCase{"it_IT", "it"}, LocaleCase{"ko_KR.EUC-KR", "kr"},
                      LocaleCase{"zh_CN.GB18030", "cn"}, LocaleCase{"zh_SG", "cn"}, LocaleCase{"zh-Hans-HK", "cn"},
                      LocaleCase{"zh", "cn"}, LocaleCase{"zh_TW.UTF-8", "tw"}, LocaleCase{"zh_HK", "tw"},
                      LocaleCase{"zh-Hant-TW", "tw"}, LocaleCase{"ru_RU", "ru"}, LocaleCase{"pl_PL.UTF-8", "pl"},
                      LocaleCase{"cs_CZ", "cz"}, LocaleCase{"cs-CZ", "cz"}, LocaleCase{"nl_NL.UTF-8", "nl"},
                      LocaleCase{"pt-BR", "pt"}, LocaleCase{"", ""}, LocaleCase{".UTF-8", ""}));

struct ChoiceCase {
  const char* name;
  std::optional<std::string> given;
  UserLanguages user;
  std::string code;
  std::string reason;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) { return out << c.name; }

class LanguageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoiceTest, TakesTheFirstLanguageWithATableAndSaysWhy) {
  const std::set<std::string, std::less<>> tables = {"us", "de", "jp"};
  const HasTable hasTable = [&](std::string_view code) { return tables.count(code) != 0; };
  const LanguageChoice choice = ChooseLanguage(GetParam().given, GetParam().user, hasTable);
  EXPECT_EQ(choice.code, GetParam().code);
  EXPECT_EQ(choice.reason, GetParam().reason);
}

const UserLanguages kGerman = {{"de_DE.UTF-8"}, "LANG=de_DE.UTF-8"};

INSTANTIATE_TEST_SUITE_P(
    Sources, LanguageChoiceTest,
    ::testing::Values(
        ChoiceCase{"given", "jp", kGerman, "jp", "from --language"},
        ChoiceCase{"given_in_capitals", "DE", {}, "de", "from --language"},
        ChoiceCase{"given_without_table", "xx", kGerman, "us", "--language xx has no table"},
        ChoiceCase{"given_as_a_path", "../de", {}, "us", "--language ../de has no table"},
        ChoiceCase{"user", std::nullopt, kGerman, "de", "from LANG=de_DE.UTF-8"},
        ChoiceCase{"user_without_table", std::nullopt, {{"nl_NL.UTF-8"}, "LANG=nl_NL.UTF-8"}, "us",
                   "from LANG=nl_NL.UTF-8, which has no table"},
        ChoiceCase{"traditional_chinese", std::nullopt, {{"zh_TW.UTF-8"}, "LANG=zh_TW.UTF-8"}, "us",
                   "from LANG=zh_TW.UTF-8, which has no table"},
        ChoiceCase{"first_with_table", std::nullopt,
                   {{"nl-NL", "ja-JP", "de-DE"}, "the user's interface languages nl-NL ja-JP de-DE"}, "jp",
                   "from the user's interface languages nl-NL ja-JP de-DE"},
        ChoiceCase{"none_with_table", std::nullopt, {{"nl-NL", "pt-PT"}, "the user's interface languages nl-NL pt-PT"},
                   "us", "from the user's interface languages nl-NL pt-PT, none of which has a table"},
        ChoiceCase{"none_set", std::nullopt, {{}, "none of LC_ALL, LC_MESSAGES and LANG is set"}, "us",
                   "none of LC_ALL, LC_MESSAGES and LANG is set"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FallbackLine, NamesWhatTheTableLacksOnce) {
  hostkit::PluginResources resources;
  resources.language = "de";
  EXPECT_EQ(FallbackLine(resources), std::nullopt);
  resources.fallbackStrings = {10009};
  EXPECT_EQ(FallbackLine(resources), "strings_de lacks 10009; its English text is shown");
  resources.fallbackStrings = {10008, 10009};
  resources.fallbackDialogTexts = {{10011, 2}};
  EXPECT_EQ(FallbackLine(resources),
            "strings_de lacks 10008, 10009, dialog 10011's text 2; their English texts are shown");
}

}  // namespace
}  // namespace keyfold_host
