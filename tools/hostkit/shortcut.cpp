/*
 * Reduces every accepted spelling of a chord to one string, so that chords can be compared with
 * plain ==, and checks command names. NormalizeChord strips modifiers from the front at each '+',
 * ticks them off in a flag array, and hands what is left to NormalizeKey. Rebuilding from the
 * flags gives the fixed modifier order.
 */
#include "hostkit/shortcut.h"

#include <algorithm>
#include <array>

#include "hostkit/utf8.h"

namespace hostkit {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Folds ASCII letters only, so the result does not depend on the locale.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// In canonical order.
constexpr std::array<std::string_view, 4> kModifiers = {"Ctrl", "Alt", "Shift", "Meta"};

constexpr std::array<std::string_view, 18> kNamedKeys = {
    "Space", "Tab",    "Return", "Escape",   "Backspace", "Delete", "Insert", "Home",  "End",
    "PageUp", "PageDown", "Left", "Right", "Up", "Down", "Plus", "Minus", "Pause"};

// "F1" to "F24".
bool IsFunctionKey(std::string_view key) {
  // The length limit leaves at most two digits, so `number` cannot overflow. A lone "F" is a
  // letter key and is handled before this is called.
  if (key.size() < 2 || key.size() > 3 || (key[0] != 'F' && key[0] != 'f')) return false;
  int number = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  // Refusing a leading zero keeps one spelling per key: "F5" passes, "F05" and "F0" do not.
  return key[1] != '0' && number >= 1 && number <= 24;
}

std::optional<std::string> NormalizeKey(std::string_view key) {
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return std::string(1, char(c - 'a' + 'A'));
    // Printable ASCII but the blank and the separator itself.
    if (c > ' ' && c < 0x7F && c != '+') return std::string(1, c);
    return std::nullopt;
  }
  if (IsFunctionKey(key)) {
    std::string function = "F";
    function.append(key.substr(1));
    return function;
  }
  for (std::string_view named : kNamedKeys) {
    if (EqualIgnoringCase(key, named)) return std::string(named);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> NormalizeChord(std::string_view text) {
  std::array<bool, kModifiers.size()> held{};
  while (true) {
    const std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) break;
    const std::string_view part = text.substr(0, plus);
    text.remove_prefix(plus + 1);
    const auto found = std::find_if(kModifiers.begin(), kModifiers.end(),
                                    [&](std::string_view m) { return EqualIgnoringCase(part, m); });
    // An empty part matches no modifier, so "+A" and "Ctrl++" are refused here.
    if (found == kModifiers.end()) return std::nullopt;
    bool& isHeld = held[std::size_t(found - kModifiers.begin())];
    if (isHeld) return std::nullopt;
    isHeld = true;
  }
  // "Ctrl+" leaves an empty key, which NormalizeKey refuses.
  auto key = NormalizeKey(text);
  if (!key) return std::nullopt;
  std::string chord;
  // "shift+ctrl+s" sets flags 2 and 0 and comes out as "Ctrl+Shift+S".
  for (std::size_t i = 0; i < kModifiers.size(); ++i) {
    if (held[i]) chord += std::string(kModifiers[i]) + "+";
  }
  return chord + *key;
}

bool IsValidCommandName(std::string_view name) {
  // UTF-8 is checked first, so FirstControlCharacter below is given only well-formed text.
  if (name.empty() || name.size() > 200 || !IsUtf8(name)) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  return !FirstControlCharacter(name);
}

}  // namespace hostkit
