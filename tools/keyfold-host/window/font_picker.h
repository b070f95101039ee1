// The font in which the window shows a set of texts: the first whose glyph
// lookup (GetGlyphIndicesW with GGI_MARK_NONEXISTING_GLYPHS) marks no
// character of them missing, at the message font's size. Texts with
// characters whose shapes an East Asian language's type decides (Han
// characters, kana, hangul) try the installed families of their language
// first (east_asian_faces.h); then come the system's message font and every
// other family in the order the system enumerates them
// (EnumFontFamiliesExW). Their language is Japanese where a text holds kana,
// else Korean where one holds hangul, else the language of the plug-in's
// texts: Japanese, Korean and Chinese give many of the Han characters they
// share shapes of their own, so a font with the glyphs, the message font
// among them, may draw them in another language's forms. When none has
// every glyph, the first that lacks the fewest.
//
// The lookup takes UTF-16 units one at a time, so a character beyond the
// Basic Multilingual Plane (most emoji) is missing in every font; GDI's
// text calls under Wine draw such a character as two boxes whatever the
// font, so the lookup tells the truth about what is drawn there.
#pragma once

#include "hostkit/windows_headers.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyfold-host/window/east_asian_faces.h"

namespace keyfold_host {

// The characters of `text` that the font selected into `dc` has no glyph
// for, each once, in the order of the text. Characters that are never drawn
// (controls, joiners, variation selectors, marks of direction) are not
// looked up.
std::u32string CharactersWithoutGlyphs(HDC dc, std::wstring_view text);

// A character as a check names it: `U+65E5 "日"`.
std::string CharacterName(char32_t character);

// The family name of `font`, as GDI resolved it (GetTextFaceW).
std::string FontName(HFONT font);

class FontPicker {
 public:
  FontPicker();
  ~FontPicker();
  FontPicker(const FontPicker&) = delete;
  FontPicker& operator=(const FontPicker&) = delete;

  // The language of the plug-in's texts, as the host's code ("jp").
  void SetLanguage(std::string_view code) { language_ = EastAsianLanguageOfCode(code); }

  // The font for `texts`; it lives as long as the picker.
  HFONT For(const std::vector<std::wstring>& texts);

 private:
  HFONT Font(const std::wstring& family);
  std::size_t Missing(HFONT font, const std::vector<std::wstring>& texts);
  const std::vector<std::wstring>& Families();
  // The installed families of `language`, in the order of its list.
  const std::vector<std::wstring>& InstalledFacesOf(EastAsianLanguage language);
  EastAsianLanguage LanguageOf(const std::vector<std::wstring>& texts) const;

  EastAsianLanguage language_ = EastAsianLanguage::kNone;
  LOGFONTW message_{};
  HDC dc_ = nullptr;  // for the lookups, owned by no window
  std::map<std::wstring, HFONT> fonts_;
  std::optional<std::vector<std::wstring>> families_;  // enumerated at the first need
  std::map<EastAsianLanguage, std::vector<std::wstring>> installedFaces_;  // looked up at the first need
};

}  // namespace keyfold_host
