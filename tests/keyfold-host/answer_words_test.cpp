// The words a person answers the console with: yes and no in the session's
// language, and buttons by their captions, as people type them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "keyfold-host/answer_words.h"

namespace keyfold_host {
namespace {

// Checks two matchers: a table of language, typed text and expected answer drives YesOrNo through
// one parameterized test, and a plain test compares typed text with button captions through
// NamesShownText.
struct YesNoCase {
  const char* language;
  const char* typed;
  // Empty means the text is neither yes nor no; an empty optional never equals false, so "jein"
  // must not pass as a no.
  std::optional<bool> answer;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of YesNoCase; a
// failure then shows the words, not raw bytes.
std::ostream& operator<<(std::ostream& out, const YesNoCase& c) { return out << c.language << " " << c.typed; }

class YesNoWords : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(YesNoWords, AnswerInTheLanguageAndInEnglish) {
  // The typed text goes first, the reverse of the field order; both are strings, so a swap would
  // still compile.
  EXPECT_EQ(YesOrNo(GetParam().typed, GetParam().language), GetParam().answer);
}

// "ja" is a yes under "de" but no answer under "us" or "jp", while "yes" counts even under "xx".
INSTANTIATE_TEST_SUITE_P(
    Words, YesNoWords,
    ::testing::Values(YesNoCase{"us", "yes", true}, YesNoCase{"us", " No ", false}, YesNoCase{"us", "Y", true},
                      YesNoCase{"us", "ja", std::nullopt}, YesNoCase{"de", "ja", true},
                      YesNoCase{"de", "Nein", false}, YesNoCase{"de", "NEIN", false}, YesNoCase{"de", "yes", true},
                      YesNoCase{"de", "no", false}, YesNoCase{"de", "jein", std::nullopt},
                      YesNoCase{"jp", "はい", true}, YesNoCase{"jp", "いいえ", false},
                      YesNoCase{"jp", "ｙｅｓ", true},            // full-width letters
                      YesNoCase{"jp", "\u3000はい\u3000", true},  // ideographic blanks
                      YesNoCase{"jp", "ja", std::nullopt}, YesNoCase{"fr", "Oui", true},
                      YesNoCase{"es", "Sí", true}, YesNoCase{"es", "no", false}, YesNoCase{"ru", "ДА", true},
                      YesNoCase{"ru", "нет", false}, YesNoCase{"cz", "ano", true}, YesNoCase{"cz", "ne", false},
                      YesNoCase{"pl", "nie", false}, YesNoCase{"kr", "아니요", false}, YesNoCase{"cn", "是", true},
                      YesNoCase{"xx", "yes", true}, YesNoCase{"de", "", std::nullopt}));

TEST(ShownText, IsNamedAsShownWhateverTheWidthAndCase) {
  EXPECT_TRUE(NamesShownText("Abbrechen", "Abbrechen"));
  EXPECT_TRUE(NamesShownText(" abbrechen ", "Abbrechen"));
  EXPECT_TRUE(NamesShownText("ｏｋ", "OK"));
  EXPECT_TRUE(NamesShownText("ＯＫ", "OK"));
  EXPECT_TRUE(NamesShownText("キャンセル", "キャンセル"));
  EXPECT_TRUE(NamesShownText("ОТМЕНА", "Отмена"));
  EXPECT_FALSE(NamesShownText("Abbrechen!", "Abbrechen"));
  // Empty input names nothing, even where the caption is empty too.
  EXPECT_FALSE(NamesShownText("", ""));
  // A leading part of the caption is not enough.
  EXPECT_FALSE(NamesShownText("キャンセ", "キャンセル"));
}

}  // namespace
}  // namespace keyfold_host
