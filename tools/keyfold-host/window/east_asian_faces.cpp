#include "keyfold-host/window/east_asian_faces.h"

namespace keyfold_host {
namespace {

using namespace std::string_view_literals;

// Each list: the faces of the language's Windows, the newest first; the
// free pan-CJK faces in the language's region; the free faces of the
// language alone that Linux systems carry.
constexpr std::wstring_view kJapaneseFaces[] = {
    L"Yu Gothic UI"sv,     L"Meiryo UI"sv,    L"Meiryo"sv,      L"MS UI Gothic"sv,
    L"Noto Sans CJK JP"sv, L"Noto Sans JP"sv, L"Source Han Sans JP"sv,
    L"IPAexGothic"sv,      L"IPAPGothic"sv,   L"TakaoPGothic"sv, L"VL PGothic"sv,
};
constexpr std::wstring_view kKoreanFaces[] = {
    L"Malgun Gothic"sv,    L"Gulim"sv,
    L"Noto Sans CJK KR"sv, L"Noto Sans KR"sv, L"Source Han Sans KR"sv,
    L"NanumGothic"sv,      L"UnDotum"sv,      L"Baekmuk Gulim"sv,
};
constexpr std::wstring_view kSimplifiedChineseFaces[] = {
    L"Microsoft YaHei UI"sv,  L"Microsoft YaHei"sv,  L"SimSun"sv,
    L"Noto Sans CJK SC"sv,    L"Noto Sans SC"sv,     L"Source Han Sans SC"sv,
    L"WenQuanYi Micro Hei"sv, L"WenQuanYi Zen Hei"sv,
};

}  // namespace

EastAsianLanguage EastAsianLanguageOfCode(std::string_view code) {
  if (code == "jp") return EastAsianLanguage::kJapanese;
  if (code == "kr") return EastAsianLanguage::kKorean;
  if (code == "cn") return EastAsianLanguage::kSimplifiedChinese;
  return EastAsianLanguage::kNone;
}

EastAsianLanguage EastAsianLanguageOfCharacter(char32_t c) {
  // Hiragana and katakana, their phonetic extensions, the half-width katakana.
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF65 && c <= 0xFF9F)) {
    return EastAsianLanguage::kJapanese;
  }
  // The jamo, their compatibility forms and extensions, the syllables, the
  // half-width jamo.
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
      (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC)) {
    return EastAsianLanguage::kKorean;
  }
  return EastAsianLanguage::kNone;
}

bool ShapedByLanguage(char32_t c) {
  if (EastAsianLanguageOfCharacter(c) != EastAsianLanguage::kNone) return true;
  // The CJK symbols and punctuation, the unified ideographs and their
  // extension A, the compatibility ideographs, the full-width forms, and
  // the planes of the further ideographs.
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF64) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::span<const std::wstring_view> FacesOf(EastAsianLanguage language) {
  switch (language) {
    case EastAsianLanguage::kJapanese:
      return kJapaneseFaces;
    case EastAsianLanguage::kKorean:
      return kKoreanFaces;
    case EastAsianLanguage::kSimplifiedChinese:
      return kSimplifiedChineseFaces;
    case EastAsianLanguage::kNone:
      break;
  }
  return {};
}

}  // namespace keyfold_host
