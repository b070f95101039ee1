// How keyfold-host names a locale by the host's language codes, and which
// table it takes from the command line or the user's languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "keyfold-host/language_choice.h"
#include "keyfold-host/nul_ended_list.h"
#include "keyfold-host/platform.h"

namespace keyfold_host {
namespace {

// The expected code doesn't depend on whether a table exists for it: nl and pt are named here
// although the list in LanguageChoiceTest has neither.
struct LocaleCase {
  const char* name;
  const char* code;
};

// googletest prints a failing parameter through this operator. Without it the struct would be
// shown as raw bytes, here two pointers that say nothing about the case.
std::ostream& operator<<(std::ostream& out, const LocaleCase& c) { return out << c.name; }

class LocaleCodeTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleCodeTest, IsTheHostsCodeForTheLanguage) {
  EXPECT_EQ(LanguageCodeOf(GetParam().name), GetParam().code);
}

// Only for Chinese do these cases let more than the language decide: CN, SG or no territory gives
// cn, TW and HK give tw, and a script outranks the territory, so zh-Hans-HK is cn although zh_HK
// is tw. C and POSIX count as English. A name with no language in it, empty or only a codeset,
// gives the empty code.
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

// `given` is the value of --language, with nullopt when the option is absent. `name` also becomes
// the suffix of the test's name, so it must be unique in the list and made of letters, digits and
// underscores.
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
  // The order matters, because the message for an unknown language lists the codes as they stand
  // here. "us" has to be among them, as it is what each case without a match ends on. "tw" is left
  // out, so that Traditional Chinese can be seen to fall back to us and not to cn.
  const std::vector<std::string> tables = {"cn", "cz", "de", "jp", "kr", "us"};
  const LanguageChoice choice = ChooseLanguage(GetParam().given, GetParam().user, tables);
  EXPECT_EQ(choice.code, GetParam().code);
  EXPECT_EQ(choice.reason, GetParam().reason);
}

// A user whose own language has a table. With it, the case of --language xx proves that a language
// asked for and not found leads to us, not on to the user's German.
const UserLanguages kGerman = {{"de_DE.UTF-8"}, "LANG=de_DE.UTF-8"};

// A given language goes through the same naming as a locale: "ja-JP" becomes jp, which is in the
// list. In first_with_table, nl-NL gives nl, which has no table, then ja-JP gives jp and the
// search ends before de-DE; the reason still quotes the whole source text. When nothing matches,
// the wording differs between one language ("which has no table") and several ("none of which has
// a table").
INSTANTIATE_TEST_SUITE_P(
    Sources, LanguageChoiceTest,
    ::testing::Values(
        ChoiceCase{"given", "jp", kGerman, "jp", "from --language"},
        ChoiceCase{"given_in_capitals", "DE", {}, "de", "from --language"},
        ChoiceCase{"given_as_iso_code", "ja", kGerman, "jp", "from --language"},
        ChoiceCase{"given_as_locale", "ja-JP", kGerman, "jp", "from --language"},
        ChoiceCase{"given_as_posix_locale", "ko_KR.UTF-8", kGerman, "kr", "from --language"},
        ChoiceCase{"given_as_chinese", "zh", kGerman, "cn", "from --language"},
        ChoiceCase{"given_as_chinese_locale", "zh-CN", kGerman, "cn", "from --language"},
        ChoiceCase{"given_as_czech", "CS", kGerman, "cz", "from --language"},
        ChoiceCase{"given_as_english", "en", kGerman, "us", "from --language"},
        ChoiceCase{"given_without_table", "xx", kGerman, "us",
                   "--language xx has no table; the known codes are cn cz de jp kr us"},
        ChoiceCase{"given_as_traditional_chinese", "zh-TW", kGerman, "us",
                   "--language zh-TW has no table; the known codes are cn cz de jp kr us"},
        ChoiceCase{"given_as_a_path", "../de", {}, "us",
                   "--language ../de has no table; the known codes are cn cz de jp kr us"},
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

// Windows' list of display languages, each name ended by a NUL and the list
// by one more.
TEST(NulEndedList, GivesEveryName) {
  using Names = std::vector<std::wstring>;
  // The length is given because a view made from the pointer alone would end at the first NUL.
  // Here it is three names of 5 characters, a NUL after each and one more for the list: 3 * 6 + 1
  // = 19.
  EXPECT_EQ(NamesOfNulEndedList(std::wstring_view(L"de-DE\0ja-JP\0en-US\0\0", 19)),
            (Names{L"de-DE", L"ja-JP", L"en-US"}));
  // Seven characters are written out and the eighth is the literal's own terminator, so a NUL
  // beyond the end of the list must not add an empty name.
  EXPECT_EQ(NamesOfNulEndedList(std::wstring_view(L"ja-JP\0\0", 8)), (Names{L"ja-JP"}));
  // 5 + 1 + 5 = 11 leaves the terminator out: a last name cut off without its NUL is still given.
  EXPECT_EQ(NamesOfNulEndedList(std::wstring_view(L"de-DE\0fr-FR", 11)), (Names{L"de-DE", L"fr-FR"}));
  // An empty name ends the list, so the de-DE behind it is not reached.
  EXPECT_EQ(NamesOfNulEndedList(std::wstring_view(L"\0\0de-DE\0", 9)), Names{});
  EXPECT_EQ(NamesOfNulEndedList(std::wstring_view()), Names{});
}

#ifndef _WIN32
// The variables as gettext reads them: LC_ALL over LC_MESSAGES over LANG,
// and a variable that is set but empty as if it were not.
struct EnvironmentCase {
  const char* name;
  // In these three fields null means that the variable is not set and "" that it is set but empty;
  // Set() keeps the two apart.
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  std::vector<std::string> names;
  // ChooseLanguage builds its reason on this text, as the cases above show: "LANG=de_DE.UTF-8"
  // turns into "from LANG=de_DE.UTF-8".
  const char* source;
};

std::ostream& operator<<(std::ostream& out, const EnvironmentCase& c) { return out << c.name; }

// The environment belongs to the whole process, so each test puts back what it found; otherwise
// later tests would run with the languages of the last case.
class UserLanguagesFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {
 protected:
  // The values are copied into strings because the pointer from getenv may no longer hold after
  // setenv or unsetenv.
  void SetUp() override {
    for (const char* variable : kVariables) {
      if (const char* value = std::getenv(variable)) saved_.emplace_back(variable, value);
    }
  }
  // All three are removed first, since saved_ has no entry for a variable that was not set before
  // and the second loop alone would leave the test's value in it.
  void TearDown() override {
    for (const char* variable : kVariables) ::unsetenv(variable);
    for (const auto& [variable, value] : saved_) ::setenv(variable.c_str(), value.c_str(), 1);
  }
  static void Set(const char* variable, const char* value) {
    if (value) {
      ::setenv(variable, value, 1);
    } else {
      ::unsetenv(variable);
    }
  }
  // Must name every variable the test sets, or that one would be neither saved nor put back.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

// Each case sets or removes all three, so that nothing from the environment the tests were started
// in can decide the result.
TEST_P(UserLanguagesFromEnvironment, TakeTheFirstVariableSetAndNotEmpty) {
  Set("LC_ALL", GetParam().lcAll);
  Set("LC_MESSAGES", GetParam().lcMessages);
  Set("LANG", GetParam().lang);
  const UserLanguages languages = PreferredUserLanguages();
  EXPECT_EQ(languages.names, GetParam().names);
  EXPECT_EQ(languages.source, GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, UserLanguagesFromEnvironment,
    ::testing::Values(
        EnvironmentCase{"all_over_messages", "fr_FR.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", {"fr_FR.UTF-8"},
                        "LC_ALL=fr_FR.UTF-8"},
        EnvironmentCase{"messages_over_lang", nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", {"de_DE.UTF-8"},
                        "LC_MESSAGES=de_DE.UTF-8"},
        EnvironmentCase{"empty_all", "", nullptr, "de_DE.UTF-8", {"de_DE.UTF-8"}, "LANG=de_DE.UTF-8"},
        EnvironmentCase{"empty_all_and_messages", "", "", "ja_JP.UTF-8", {"ja_JP.UTF-8"}, "LANG=ja_JP.UTF-8"},
        EnvironmentCase{"all_empty", "", "", "", {}, "none of LC_ALL, LC_MESSAGES and LANG is set"}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

// One `resources` is filled step by step. Nothing lacking gives no line at all, one lacking text
// gives the singular "its English text is shown", and several give the plural. A dialog text is a
// pair of dialog and text number: {10011, 2} reads "dialog 10011's text 2", after the plain
// strings.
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
