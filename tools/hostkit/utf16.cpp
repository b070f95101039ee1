#include "hostkit/utf16.h"

#include "hostkit/windows_headers.h"

namespace hostkit {

namespace {

// Appends `text` converted with `flags`; false when the system refuses it.
// A text the host holds is far below int's range.
bool Append(std::string_view text, DWORD flags, std::wstring& out) {
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return false;
  const std::size_t start = out.size();
  out.resize(start + std::size_t(length));
  MultiByteToWideChar(CP_UTF8, flags, text.data(), size, out.data() + start, length);
  return true;
}

}  // namespace

std::wstring ToUtf16(std::string_view text) {
  std::wstring wide;
  Append(text, 0, wide);
  return wide;
}

void AppendUtf16(std::string_view text, std::wstring& out) { Append(text, 0, out); }

std::optional<std::wstring> StrictUtf16(std::string_view text) {
  std::wstring wide;
  if (!Append(text, MB_ERR_INVALID_CHARS, wide)) return std::nullopt;
  return wide;
}

std::string ToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(std::size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace hostkit
