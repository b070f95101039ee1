// Names compared without letter case in every script, as Windows' file
// systems compare them: on Windows by the system's own ordinal comparison
// ignoring case, elsewhere by Unicode's simple case folding. Pure functions,
// safe on any thread.
#pragma once

#include <string_view>

#include "hostkit/utf8.h"

namespace hostkit {

// Above every code point: the folding leaves it and its neighbours alone.
inline constexpr char32_t kNotACodePoint = 0x110000;

// The code point's simple case folding (status C and S of CaseFolding.txt):
// 'Ä' gives 'ä', 'ſ' 's', 'Σ' and 'ς' 'σ'; the point itself where it has
// none.
char32_t SimpleCaseFolded(char32_t point);

// Whether two UTF-8 texts are equal once each code point is folded. Forms
// of one letter may differ in length ('ſ' takes two bytes, 's' one). A byte
// that is not part of a UTF-8 sequence equals only itself.
bool EqualWhenCaseFolded(std::string_view a, std::string_view b);

// Whether two UTF-8 names are one to Windows: on Windows
// CompareStringOrdinal ignoring case (EqualWhenCaseFolded for a text that
// is not UTF-8, which names no Windows file), elsewhere
// EqualWhenCaseFolded.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace hostkit
