/*
 * Measures text by having DrawTextW lay it out in a memory device context without drawing, and
 * derives a font's units from its metrics and the width of the alphabet. Each call makes and drops
 * its own context, so nothing is kept between calls.
 */
#include "keyfold-host/window/text_metrics.h"

namespace keyfold_host {
namespace {

// A memory device context with `font` selected, for as long as it lives.
class Measuring {
 public:
  explicit Measuring(HFONT font) : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, font)) {}
  ~Measuring() {
    // The caller's font is taken out before the context goes, and is not deleted here.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

SIZE Measure(HFONT font, std::wstring_view text, int width, UINT format) {
  const Measuring measuring(font);
  RECT rect{0, 0, width, 0};
  // An empty text still takes a line, as the controls draw it.
  const std::wstring_view shown = text.empty() ? std::wstring_view(L" ") : text;
  DrawTextW(measuring.dc(), shown.data(), int(shown.size()), &rect, format | DT_CALCRECT);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

SIZE MeasureLine(HFONT font, std::wstring_view text, UINT format) {
  return Measure(font, text, 0, format | DT_SINGLELINE);
}

SIZE MeasureWrapped(HFONT font, std::wstring_view text, int width, UINT format) {
  return Measure(font, text, width, format | DT_WORDBREAK | DT_EXPANDTABS);
}

FontUnits UnitsOf(HFONT font) {
  const Measuring measuring(font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(measuring.dc(), &metrics);
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE letters{};
  GetTextExtentPoint32W(measuring.dc(), kLetters, 52, &letters);
  // The mean of 52 letters, rounded: an extent of 364 gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
  return FontUnits{int((letters.cx / 26 + 1) / 2), int(metrics.tmHeight)};
}

}  // namespace keyfold_host
