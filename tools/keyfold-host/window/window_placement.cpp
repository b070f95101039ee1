/*
 * Works out a dialog's place from its own rectangle, its owner's and the monitor's work area, and
 * moves it there without resizing or activating it.
 */
#include "keyfold-host/window/window_placement.h"

#include <algorithm>

namespace keyfold_host {
LONG CentredStart(LONG size, LONG from, LONG to, LONG low, LONG high) {
  // A span of 300 centred on [900, 1100) starts at 850, and [0, 1000) holds it to 700. One of 1200
  // would be held to -200, and the outer max lifts it to 0.
  const LONG start = from + (to - from - size) / 2;
  return std::max(low, std::min(start, high - size));
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  const HMONITOR shown = window ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                                : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (GetMonitorInfoW(shown, &monitor)) return monitor.rcWork;
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

void PlaceOver(HWND window, HWND owner) {
  // A minimised owner still counts as visible, so it is ruled out separately.
  const bool overOwner = owner && IsWindowVisible(owner) && !IsIconic(owner);
  const RECT work = WorkAreaOf(overOwner ? owner : nullptr);
  RECT under = work;
  if (overOwner) GetWindowRect(owner, &under);
  RECT rect{};
  GetWindowRect(window, &rect);
  const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  SetWindowPos(window, nullptr, CentredStart(width, under.left, under.right, work.left, work.right),
               CentredStart(height, under.top, under.bottom, work.top, work.bottom), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace keyfold_host
