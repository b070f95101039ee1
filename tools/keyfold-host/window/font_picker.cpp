#include "keyfold-host/window/font_picker.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "keyfold-host/window/system_fonts.h"
#include "hostkit/utf16.h"

namespace keyfold_host {
namespace {

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Characters no text call draws a glyph for: controls, the zero-width
// spaces and joiners, the marks and embeddings of direction, the word
// joiner and invisible operators, variation selectors, the byte order mark
// and the tags.
bool IsNeverDrawn(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0xFEFF || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Vertical forms ("@" names), symbol fonts, whose glyphs stand at the
// letters' places, and bitmap fonts, which come in few sizes, show no text.
bool ShowsText(const LOGFONTW& font, DWORD type) {
  return font.lfFaceName[0] != L'\0' && font.lfFaceName[0] != L'@' && font.lfCharSet != SYMBOL_CHARSET &&
         (type & RASTER_FONTTYPE) == 0;
}

struct FamilySearch {
  std::vector<std::wstring> families;
};

int CALLBACK CollectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM context) {
  auto& search = *reinterpret_cast<FamilySearch*>(context);
  if (!ShowsText(*font, type)) return 1;
  const std::wstring name = font->lfFaceName;
  if (std::find(search.families.begin(), search.families.end(), name) == search.families.end()) {
    search.families.push_back(name);
  }
  return 1;
}

int CALLBACK NoteFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM found) {
  if (!ShowsText(*font, type)) return 1;
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

}  // namespace

std::u32string CharactersWithoutGlyphs(HDC dc, std::wstring_view text) {
  std::vector<WORD> glyphs(text.size());
  if (!text.empty() &&
      GetGlyphIndicesW(dc, text.data(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
    glyphs.assign(text.size(), 0xFFFF);
  }
  std::u32string missing;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t character = text[i];
    bool found = glyphs[i] != 0xFFFF;
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      character = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      found = found && glyphs[i + 1] != 0xFFFF;
      ++i;
    }
    if (found || IsNeverDrawn(character)) continue;
    if (missing.find(character) == std::u32string::npos) missing += character;
  }
  return missing;
}

std::string CharacterName(char32_t character) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", unsigned(character));
  std::wstring units;
  if (character >= 0x10000) {
    units += wchar_t(0xD800 + ((character - 0x10000) >> 10));
    units += wchar_t(0xDC00 + ((character - 0x10000) & 0x3FF));
  } else {
    units += wchar_t(character);
  }
  return std::string(number) + " \"" + hostkit::ToUtf8(units) + "\"";
}

std::string FontName(HFONT font) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  wchar_t name[LF_FACESIZE] = {};
  const int length = GetTextFaceW(dc, LF_FACESIZE, name);
  SelectObject(dc, old);
  DeleteDC(dc);
  return hostkit::ToUtf8(std::wstring_view(name, std::size_t(length > 0 ? length - 1 : 0)));
}

FontPicker::FontPicker() : message_(MessageFontDescription()), dc_(CreateCompatibleDC(nullptr)) {}

FontPicker::~FontPicker() {
  for (const auto& [family, font] : fonts_) DeleteObject(font);
  DeleteDC(dc_);
}

HFONT FontPicker::Font(const std::wstring& family) {
  const auto known = fonts_.find(family);
  if (known != fonts_.end()) return known->second;
  LOGFONTW wanted = message_;
  if (family != message_.lfFaceName) {
    wanted.lfCharSet = DEFAULT_CHARSET;
    const std::size_t length = std::min<std::size_t>(family.size(), LF_FACESIZE - 1);
    std::copy_n(family.c_str(), length, wanted.lfFaceName);
    wanted.lfFaceName[length] = L'\0';
  }
  const HFONT font = CreateFontIndirectW(&wanted);
  fonts_.emplace(family, font);
  return font;
}

std::size_t FontPicker::Missing(HFONT font, const std::vector<std::wstring>& texts) {
  const HGDIOBJ old = SelectObject(dc_, font);
  std::u32string missing;
  for (const std::wstring& text : texts) {
    for (const char32_t character : CharactersWithoutGlyphs(dc_, text)) {
      if (missing.find(character) == std::u32string::npos) missing += character;
    }
  }
  SelectObject(dc_, old);
  return missing.size();
}

const std::vector<std::wstring>& FontPicker::Families() {
  if (!families_) {
    FamilySearch search;
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc_, &all, CollectFamily, reinterpret_cast<LPARAM>(&search), 0);
    families_ = std::move(search.families);
  }
  return *families_;
}

const std::vector<std::wstring>& FontPicker::InstalledFacesOf(EastAsianLanguage language) {
  const auto known = installedFaces_.find(language);
  if (known != installedFaces_.end()) return known->second;
  std::vector<std::wstring> installed;
  for (const std::wstring_view face : FacesOf(language)) {
    // Named, the enumeration finds a family by its English name and by the
    // one in the system's language alike, as CreateFontIndirectW does.
    LOGFONTW named{};
    named.lfCharSet = DEFAULT_CHARSET;
    face.copy(named.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    bool found = false;
    EnumFontFamiliesExW(dc_, &named, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    if (found) installed.emplace_back(face);
  }
  return installedFaces_.emplace(language, std::move(installed)).first->second;
}

EastAsianLanguage FontPicker::LanguageOf(const std::vector<std::wstring>& texts) const {
  bool eastAsian = false, hangul = false;
  for (const std::wstring& text : texts) {
    for (const wchar_t unit : text) {
      const char32_t character = char32_t(unit);
      const EastAsianLanguage own = EastAsianLanguageOfCharacter(character);
      if (own == EastAsianLanguage::kJapanese) return own;
      hangul = hangul || own == EastAsianLanguage::kKorean;
      eastAsian = eastAsian || ShapedByLanguage(character);
    }
  }
  if (hangul) return EastAsianLanguage::kKorean;
  return eastAsian ? language_ : EastAsianLanguage::kNone;
}

HFONT FontPicker::For(const std::vector<std::wstring>& texts) {
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  HFONT best = nullptr;
  // The first that lacks no glyph, or else the first that lacks the fewest.
  const auto consider = [&](const std::wstring& family) {
    const HFONT font = Font(family);
    if (!font) return false;
    const std::size_t missing = Missing(font, texts);
    if (missing < fewest) {
      fewest = missing;
      best = font;
    }
    return fewest == 0;
  };
  for (const std::wstring& family : InstalledFacesOf(LanguageOf(texts))) {
    if (consider(family)) return best;
  }
  if (consider(message_.lfFaceName)) return best;
  for (const std::wstring& family : Families()) {
    if (consider(family)) return best;
  }
  return best;
}

}  // namespace keyfold_host
