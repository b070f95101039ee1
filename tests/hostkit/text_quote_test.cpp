// How texts from files are shown: nothing a terminal would obey or that
// would reorder what is shown, every other letter as it stands.
#include <gtest/gtest.h>

#include <string>

#include "hostkit/text_quote.h"

namespace {

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsEveryLetter) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Café 🎨 Modélisation", "Café 🎨 Modélisation"},
      {"a\tb\r\nc", "a\\x09b\\x0d\\x0ac"},
      // A window title and a screen clear: shown, not obeyed.
      {"x\x1b]0;owned\x07\x1b[2Jy", "x\\x1b]0;owned\\x07\\x1b[2Jy"},
      {"del\x7f", "del\\x7f"},
      // C1 controls (U+009B is the one-byte CSI) and the bidirectional
      // embeddings, overrides and isolates.
      {"a\u0085b\u009b2J", "a\\u0085b\\u009b2J"},
      {"evil\u202Egnp.exe", "evil\\u202egnp.exe"},
      {"\u202A\u202B\u202C\u202D x \u2066\u2067\u2068\u2069",
       "\\u202a\\u202b\\u202c\\u202d x \\u2066\\u2067\\u2068\\u2069"},
      // The line and paragraph separators, which would break the line, and
      // the direction marks.
      {"one\u2028two\u2029three", "one\\u2028two\\u2029three"},
      {"\u200Eab\u200F", "\\u200eab\\u200f"},
      // Neighbours of those ranges are letters and marks like any other,
      // the joiner of an emoji among them.
      {"\u00A0\u2027\u202F\u2065\u206A\u2020\u200D\u2010", "\u00A0\u2027\u202F\u2065\u206A\u2020\u200D\u2010"},
      // Not UTF-8: every high byte escaped, so a broken sequence is visible.
      {"Caf\xe9 \xe2\x80\xae", "Caf\\xe9 \\xe2\\x80\\xae"},
  };
  for (const auto& c : cases) EXPECT_EQ(hostkit::Printable(c.text), c.shown) << c.text;
}

TEST(Quoted, EscapesQuotesAndBackslashesBesides) {
  EXPECT_EQ(hostkit::Quoted("say \"hi\"\\\u202E\x1b"), "\"say \\\"hi\\\"\\\\\\u202e\\x1b\"");
}

}  // namespace
