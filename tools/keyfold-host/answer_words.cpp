#include "keyfold-host/answer_words.h"

#include <algorithm>

#include "hostkit/case_folding.h"
#include "keyfold-host/argument_words.h"

namespace keyfold_host {

namespace {

struct LanguageRow {
  std::string_view code;
  AnswerWords words;
};

// The one list of the languages' own yes and no words, the one a prompt
// names first.
const LanguageRow kLanguageRows[] = {
    {"us", {{}, {}}},
    {"de", {{"ja", "j"}, {"nein"}}},
    {"jp", {{"はい"}, {"いいえ"}}},
    {"fr", {{"oui", "o"}, {"non"}}},
    {"es", {{"sí", "si", "s"}, {"no"}}},
    {"it", {{"sì", "si", "s"}, {"no"}}},
    {"kr", {{"예", "네"}, {"아니요", "아니오"}}},
    {"cn", {{"是", "是的"}, {"否", "不"}}},
    {"ru", {{"да", "д"}, {"нет", "н"}}},
    {"pl", {{"tak", "t"}, {"nie"}}},
    {"cz", {{"ano", "a"}, {"ne"}}},
};

const AnswerWords kEnglish = {{"yes", "y"}, {"no", "n"}};

// The text with each full-width ASCII form (U+FF01 to U+FF5E) made its
// ASCII letter, the ideographic space a blank, and the blanks at its ends
// gone.
std::string WithAsciiForms(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
    // U+FF01 to U+FF5E are EF BC 81 to EF BD 9E; U+3000 is E3 80 80.
    if (byte(i) == 0xEF && (byte(i + 1) == 0xBC || byte(i + 1) == 0xBD) && (byte(i + 2) & 0xC0) == 0x80) {
      const unsigned point = 0xFF00 | (byte(i + 1) & 0x03) << 6 | (byte(i + 2) & 0x3F);
      if (point >= 0xFF01 && point <= 0xFF5E) {
        plain += char(point - 0xFF01 + 0x21);
        i += 2;
        continue;
      }
    }
    if (byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
      plain += ' ';
      i += 2;
      continue;
    }
    plain += text[i];
  }
  return Trimmed(plain);
}

bool Holds(const std::vector<std::string_view>& words, std::string_view typed) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return hostkit::EqualWhenCaseFolded(typed, word); });
}

}  // namespace

const AnswerWords& AnswerWordsFor(std::string_view languageCode) {
  for (const LanguageRow& row : kLanguageRows) {
    if (row.code == languageCode) return row.words;
  }
  return kLanguageRows[0].words;
}

std::optional<bool> YesOrNo(std::string_view typed, std::string_view languageCode) {
  const std::string answer = WithAsciiForms(typed);
  const AnswerWords& own = AnswerWordsFor(languageCode);
  if (Holds(kEnglish.yes, answer) || Holds(own.yes, answer)) return true;
  if (Holds(kEnglish.no, answer) || Holds(own.no, answer)) return false;
  return std::nullopt;
}

bool NamesShownText(std::string_view typed, std::string_view shown) {
  const std::string text = WithAsciiForms(typed);
  return !text.empty() && hostkit::EqualWhenCaseFolded(text, WithAsciiForms(shown));
}

}  // namespace keyfold_host
