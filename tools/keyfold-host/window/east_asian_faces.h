// The font families a text of an East Asian language is drawn in. Japanese,
// Korean and Chinese share the Han characters (kanji, hanja, hanzi), but
// each language's type gives many of them shapes of its own (直, 骨, 今 and 化
// differ at a glance), so a font that has every glyph of a Japanese text may
// still draw it as Chinese. The families are named from the ones the
// language's own Windows draws its interface in to the free ones of Linux
// systems (Noto Sans CJK and Source Han Sans in the language's region,
// then fonts of that language alone), and the window's font picker tries
// them before any other (font_picker.h).
#pragma once

#include <span>
#include <string_view>

namespace keyfold_host {

enum class EastAsianLanguage { kNone, kJapanese, kKorean, kSimplifiedChinese };

// The language of the host's code for the plug-in's texts ("jp", "kr",
// "cn"); none for every other.
EastAsianLanguage EastAsianLanguageOfCode(std::string_view code);

// The language a character is written in whatever the texts around it:
// Japanese for kana, Korean for hangul; none for Han characters, which all
// three share, and every other.
EastAsianLanguage EastAsianLanguageOfCharacter(char32_t character);

// Whether the language's type decides a character's shape: Han characters,
// kana, hangul, and the symbols, punctuation and full-width forms that
// East Asian fonts draw in the language's own way.
bool ShapedByLanguage(char32_t character);

// The families for a language, the most fitting first; none for kNone.
std::span<const std::wstring_view> FacesOf(EastAsianLanguage language);

}  // namespace keyfold_host
