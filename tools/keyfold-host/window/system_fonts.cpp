/*
 * Reads the system's non-client metrics once, on first use, and makes the caption and menu fonts
 * from them at their first request; callers share these handles and must not delete them.
 */
#include "keyfold-host/window/system_fonts.h"

namespace keyfold_host {
namespace {

// The system's settings, or the default font for each where they cannot be read.
const NONCLIENTMETRICSW& Metrics() {
  static const NONCLIENTMETRICSW metrics = [] {
    NONCLIENTMETRICSW read{};
    read.cbSize = sizeof read;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof read, &read, 0)) {
      // Without the metrics one stock font describes all three, so callers still get a usable
      // description.
      LOGFONTW fallback{};
      GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof fallback, &fallback);
      read.lfCaptionFont = read.lfMenuFont = read.lfMessageFont = fallback;
    }
    return read;
  }();
  return metrics;
}

}  // namespace

LOGFONTW MessageFontDescription() { return Metrics().lfMessageFont; }

HFONT CaptionFont() {
  static const HFONT font = CreateFontIndirectW(&Metrics().lfCaptionFont);
  return font;
}

HFONT MenuFont() {
  static const HFONT font = CreateFontIndirectW(&Metrics().lfMenuFont);
  return font;
}

}  // namespace keyfold_host
