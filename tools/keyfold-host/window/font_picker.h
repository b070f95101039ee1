// The font in which the window shows a set of texts. The system's message
// font first; when its glyph lookup (GetGlyphIndicesW with
// GGI_MARK_NONEXISTING_GLYPHS) marks a character of the texts missing, the
// first installed font family, in the order the system enumerates them
// (EnumFontFamiliesExW), whose lookup marks none, at the message font's
// size. When no family has them all, the one that lacks the fewest, the
// message font before any other.
//
// The lookup takes UTF-16 units one at a time, so a character beyond the
// Basic Multilingual Plane (most emoji) is missing in every font; GDI's
// text calls under Wine draw such a character as two boxes whatever the
// font, so the lookup tells the truth about what is drawn there.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // The font for `texts`; it lives as long as the picker.
  HFONT For(const std::vector<std::wstring>& texts);

 private:
  HFONT Font(const std::wstring& family);
  std::size_t Missing(HFONT font, const std::vector<std::wstring>& texts);
  const std::vector<std::wstring>& Families();

  LOGFONTW message_{};
  HDC dc_ = nullptr;  // for the lookups, owned by no window
  std::map<std::wstring, HFONT> fonts_;
  std::optional<std::vector<std::wstring>> families_;  // enumerated at the first need
};

}  // namespace keyfold_host
