// The fonts the window picks for its texts by their language: Japanese,
// Korean and Chinese share their Han characters and differ in their
// shapes, so the face must be of the language, not merely one with the
// glyphs. Under Wine the system's fonts are fontconfig's, where
// scripts/install-deps.sh installs Noto Sans CJK (its JP, KR, SC and other
// regional faces) beside WenQuanYi Micro Hei, a Chinese face with kana and
// hangul too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostkit/utf16.h"
#include "keyfold-host/window/font_picker.h"
#include "keyfold-host/window/system_fonts.h"

namespace {

using keyfold_host::FontName;
using keyfold_host::FontPicker;

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Installed(const std::wstring& family) {
  LOGFONTW named{};
  named.lfCharSet = DEFAULT_CHARSET;
  family.copy(named.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  const HDC dc = CreateCompatibleDC(nullptr);
  EnumFontFamiliesExW(dc, &named, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  DeleteDC(dc);
  return found;
}

std::string MessageFontName() {
  const LOGFONTW message = keyfold_host::MessageFontDescription();
  const HFONT font = CreateFontIndirectW(&message);
  std::string name = FontName(font);
  DeleteObject(font);
  return name;
}

struct Case {
  const char* language;
  std::vector<std::wstring> texts;
  std::string face;  // empty: the message font
};

TEST(FontPickerTest, TakesTheFaceOfTheTextsLanguage) {
  for (const wchar_t* family : {L"Noto Sans CJK JP", L"Noto Sans CJK KR", L"Noto Sans CJK SC"}) {
    ASSERT_TRUE(Installed(family)) << "the font family " << hostkit::ToUtf8(family)
                                   << " is not installed (scripts/install-deps.sh installs fonts-noto-cjk)";
  }
  const Case cases[] = {
      // The plug-in's own texts, each in its language's face.
      {"jp", {L"起動時のセット", L"標準セット"}, "Noto Sans CJK JP"},
      {"kr", {L"시작 세트", L"표준 세트"}, "Noto Sans CJK KR"},
      {"cn", {L"启动方案", L"标准方案"}, "Noto Sans CJK SC"},
      // Han characters alone, whose shapes differ most: by the language.
      {"jp", {L"直骨今化"}, "Noto Sans CJK JP"},
      {"kr", {L"直骨今化"}, "Noto Sans CJK KR"},
      {"cn", {L"直骨今化"}, "Noto Sans CJK SC"},
      // Kana and hangul tell their language in any window.
      {"us", {L"リグ 第2版"}, "Noto Sans CJK JP"},
      {"cn", {L"保存", L"リグ 第2版"}, "Noto Sans CJK JP"},
      {"de", {L"Sätze", L"단축키 第"}, "Noto Sans CJK KR"},
      // Texts the message font draws stay in it, whatever the language.
      {"jp", {L"Rig v1.2"}, ""},
      {"de", {L"Été modèle", L"Überblick"}, ""},
  };
  const std::string message = MessageFontName();
  for (const Case& c : cases) {
    FontPicker picker;
    picker.SetLanguage(c.language);
    EXPECT_EQ(FontName(picker.For(c.texts)), c.face.empty() ? message : c.face)
        << "in " << c.language << ", the texts beginning " << hostkit::ToUtf8(c.texts.front());
  }
}

TEST(FontPickerTest, ChoosesAfreshForEachSetOfTexts) {
  // The fonts it made for one choice are kept, the language of the next
  // texts decides anew.
  FontPicker picker;
  picker.SetLanguage("cn");
  EXPECT_EQ(FontName(picker.For({L"直"})), "Noto Sans CJK SC");
  EXPECT_EQ(FontName(picker.For({L"リグ"})), "Noto Sans CJK JP");
  EXPECT_EQ(FontName(picker.For({L"直"})), "Noto Sans CJK SC");
}

}  // namespace
