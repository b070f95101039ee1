// The words a person at the console answers with: yes and no in the
// language the plug-in is shown in, and the dialog's buttons by their
// captions as the dialog shows them. Typed words are compared as people
// read them: blanks at the ends aside, full-width letters as their ASCII
// forms (ｏｋ is ok) and letter case aside in every script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyfold_host {

// The yes and no words of a language, by the host's codes (us, de, jp,
// ...), most usual first. English's yes, y, no and n are taken in every
// language; a language without its own row has English's alone.
struct AnswerWords {
  std::vector<std::string_view> yes;
  std::vector<std::string_view> no;
};
const AnswerWords& AnswerWordsFor(std::string_view languageCode);

// `typed` as an answer to a question in the language: true for a yes word,
// false for a no word, nothing for any other text.
std::optional<bool> YesOrNo(std::string_view typed, std::string_view languageCode);

// Whether `typed` names the text `shown` (a button's caption) as a person
// reads it.
bool NamesShownText(std::string_view typed, std::string_view shown);

}  // namespace keyfold_host
