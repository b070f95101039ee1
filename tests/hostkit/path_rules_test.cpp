// The host's path rules, both sets on every platform.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "hostkit/case_folding.h"
#include "hostkit/path_rules.h"

namespace keyfold_test {
namespace {

namespace paths = hostkit::paths;
using hostkit::PathStyle;

// One path with the result expected from each operation under one style. The backslashes are C++
// escapes, so "a\\b.c" is the five characters a\b.c.
struct PathCase {
  PathStyle style;
  const char* path;
  const char* join;          // Join(path, "name")
  const char* setSuffix;     // SetSuffix(path, "set")
  // The suffix goes together with its dot, even when nothing follows that dot: "a/b." becomes
  // "a/b".
  const char* clearSuffix;
  const char* filePart;
  // The separator before the last component is dropped unless it is the root: "/u/sets/" gives
  // "/u/sets", but "/x" gives "/" and "C:\x" keeps its backslash.
  const char* folderPart;
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) {
  return out << (c.style == PathStyle::kPosix ? "posix " : "windows ") << '"' << c.path << '"';
}

class PathRulesTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathRulesTest, ComponentOperations) {
  const PathCase& c = GetParam();
  EXPECT_EQ(paths::Join(c.path, "name", c.style), c.join);
  EXPECT_EQ(paths::SetSuffix(c.path, "set", c.style), c.setSuffix);
  EXPECT_EQ(paths::ClearSuffix(c.path, c.style), c.clearSuffix);
  EXPECT_EQ(paths::FilePart(c.path, c.style), c.filePart);
  EXPECT_EQ(paths::FolderPart(c.path, c.style), c.folderPart);
}

constexpr PathStyle kPosix = PathStyle::kPosix;
constexpr PathStyle kWindows = PathStyle::kWindows;

// The cases with a dot first or last are the subtle ones. In ".hidden" the dot starts the name, so
// there is no suffix and SetSuffix appends: ".hidden.set". ".." is likewise kept whole and becomes
// "...set". After a final separator the last component is empty, so "/u/sets/" becomes
// "/u/sets/.set". "C:.x" differs by style: on Posix it is a file name with suffix "x", on Windows
// a drive followed by the dot-file ".x".
INSTANTIATE_TEST_SUITE_P(
    Paths, PathRulesTest,
    ::testing::Values(
        PathCase{kPosix, "/u/sets/a.shortcut", "/u/sets/a.shortcut/name", "/u/sets/a.set", "/u/sets/a",
                 "a.shortcut", "/u/sets"},
        PathCase{kPosix, "/u/sets/", "/u/sets/name", "/u/sets/.set", "/u/sets/", "", "/u/sets"},
        PathCase{kPosix, "", "name", ".set", "", "", ""},
        PathCase{kPosix, "/x", "/x/name", "/x.set", "/x", "x", "/"},
        PathCase{kPosix, "a.b/c", "a.b/c/name", "a.b/c.set", "a.b/c", "c", "a.b"},
        PathCase{kPosix, ".hidden", ".hidden/name", ".hidden.set", ".hidden", ".hidden", ""},
        PathCase{kPosix, "..", "../name", "...set", "..", "..", ""},
        PathCase{kPosix, "a\\b.c", "a\\b.c/name", "a\\b.set", "a\\b", "a\\b.c", ""},
        PathCase{kPosix, "a/..", "a/../name", "a/...set", "a/..", "..", "a"},
        PathCase{kPosix, "a/b.", "a/b./name", "a/b.set", "a/b", "b.", "a"},
        PathCase{kPosix, "C:.x", "C:.x/name", "C:.set", "C:", "C:.x", ""},
        PathCase{kWindows, "C:\\u\\a.shortcut", "C:\\u\\a.shortcut\\name", "C:\\u\\a.set", "C:\\u\\a",
                 "a.shortcut", "C:\\u"},
        PathCase{kWindows, "C:\\x", "C:\\x\\name", "C:\\x.set", "C:\\x", "x", "C:\\"},
        PathCase{kWindows, "C:x", "C:x\\name", "C:x.set", "C:x", "x", "C:"},
        PathCase{kWindows, "C:..", "C:..\\name", "C:...set", "C:..", "..", "C:"},
        PathCase{kWindows, "C:.x", "C:.x\\name", "C:.x.set", "C:.x", ".x", "C:"},
        PathCase{kWindows, "C:\\x\\..", "C:\\x\\..\\name", "C:\\x\\...set", "C:\\x\\..", "..", "C:\\x"},
        PathCase{kWindows, "a/b\\c.d", "a/b\\c.d\\name", "a/b\\c.set", "a/b\\c", "c.d", "a/b"}));

struct CompareCase {
  PathStyle style;
  const char* a;
  const char* b;
  bool equal;
};

std::ostream& operator<<(std::ostream& out, const CompareCase& c) {
  return out << (c.style == PathStyle::kPosix ? "posix " : "windows ") << '"' << c.a << '"'
             << (c.equal ? " == " : " != ") << '"' << c.b << '"';
}

class PathEqualityTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(PathEqualityTest, EqualityAndSuffixTestFollowTheStyle) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(paths::Equal(c.a, c.b, c.style), c.equal) << c.a << " vs " << c.b;
  // The suffix test minds letter case exactly as equality does.
  EXPECT_EQ(paths::HasSuffix(std::string("x.") + c.a, c.b, c.style), c.equal) << c.a << " vs " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Comparisons, PathEqualityTest,
                         ::testing::Values(CompareCase{kPosix, "Startup", "startup", false},
                                           CompareCase{kPosix, "startup", "startup", true},
                                           CompareCase{kWindows, "Startup", "startup", true},
                                           CompareCase{kWindows, "SHORTCUT", "shortcut", true},
                                           CompareCase{kWindows, "shortcut", "shortcuts", false},
                                           // Letter case beyond ASCII: Latin, Greek, Cyrillic, and
                                           // forms of one letter that differ in length (Ⱥ and ⱥ
                                           // take 2 and 3 bytes, Ɫ and ɫ 3 and 2).
                                           CompareCase{kPosix, "Überblick", "überblick", false},
                                           CompareCase{kWindows, "Überblick", "überblick", true},
                                           CompareCase{kWindows, "ÉTÉ", "été", true},
                                           CompareCase{kWindows, "Été", "Ete", false},
                                           CompareCase{kWindows, "ΣΟΦΊΑ", "σοφία", true},
                                           CompareCase{kWindows, "МОСКВА Ёлка", "москва ёлка", true},
                                           CompareCase{kWindows, "Ѐ", "Е", false},
                                           CompareCase{kWindows, "Ⱥx", "ⱥX", true},
                                           CompareCase{kWindows, "Ɫ", "ɫ", true},
                                           CompareCase{kWindows, "straße", "STRASSE", false},
                                           CompareCase{kWindows, "日本語", "日本語", true},
                                           CompareCase{kWindows, "ｓｅｔ", "set", false},
                                           CompareCase{kWindows, "Ｓｅｔ", "ｓｅｔ", true},
                                           CompareCase{kWindows, "ab\xC3", "AB\xC3", true},
                                           CompareCase{kWindows, "ab\xC3", "ab\xC4", false}));

TEST(PathRules, WindowsNamesBeyondAsciiAreOneFileInAnyLetterCase) {
  EXPECT_TRUE(paths::Equal("C:\\Sätze\\Überblick.shortcut", "c:/sÄtze/überblick.SHORTCUT", kWindows));
  EXPECT_TRUE(paths::HasSuffix("Überblick.SHORTCUT", "shortcut", kWindows));
  EXPECT_TRUE(paths::HasSuffix("Überblick.ŞHORTCUT", "şhortcut", kWindows));
  EXPECT_FALSE(paths::HasSuffix("Überblick.ŞHORTCUT", "shortcut", kWindows));
}

// The folding table against the system's Unicode data: every row of status
// C and S of CaseFolding.txt, and no other code point folded.
TEST(CaseFolding, TableIsUnicodesSimpleCaseFolding) {
  std::ifstream in(KEYFOLD_CASE_FOLDING_FILE);
  ASSERT_TRUE(in) << "cannot read " << KEYFOLD_CASE_FOLDING_FILE
                  << ": Debian's unicode-data holds it (scripts/install-deps.sh installs it)";
  std::map<char32_t, char32_t> folding;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string code, status, mapping;
    if (!std::getline(fields, code, ';') || !std::getline(fields, status, ';') || !std::getline(fields, mapping, ';')) {
      continue;
    }
    if (status == " C" || status == " S") {
      folding[char32_t(std::stoul(code, nullptr, 16))] = char32_t(std::stoul(mapping, nullptr, 16));
    }
  }
  ASSERT_GT(folding.size(), 1000u);
  int wrong = 0;
  for (char32_t point = 0; point <= 0x10FFFF && wrong < 10; ++point) {
    const auto row = folding.find(point);
    const char32_t expected = row == folding.end() ? point : row->second;
    if (hostkit::SimpleCaseFolded(point) != expected) {
      ++wrong;
      ADD_FAILURE() << std::hex << "U+" << unsigned(point) << " folds to U+" << unsigned(hostkit::SimpleCaseFolded(point))
                    << ", not U+" << unsigned(expected);
    }
  }
}

// The folding itself, which the Windows rules use on other systems. For a
// few letters Windows' own case table (CompareStringOrdinal, as Wine has
// it) answers otherwise: final ς and σ, long ſ and s, which the folding
// joins, stay apart there; the cases above hold on both.
TEST(CaseFolding, TextsCompareByFoldedCodePoints) {
  EXPECT_TRUE(hostkit::EqualWhenCaseFolded("ſet", "SET"));   // 2 bytes and 1
  EXPECT_TRUE(hostkit::EqualWhenCaseFolded("ΣΊΣΥΦΟΣ", "σίσυφος"));
  EXPECT_TRUE(hostkit::EqualWhenCaseFolded("\u212A", "k"));  // KELVIN SIGN, 3 bytes
  EXPECT_TRUE(hostkit::EqualWhenCaseFolded("\u1E9E", "ß"));   // capital sharp s
  EXPECT_TRUE(hostkit::EqualWhenCaseFolded("ς", "Σ"));
  EXPECT_FALSE(hostkit::EqualWhenCaseFolded("ß", "ss"));
  EXPECT_FALSE(hostkit::EqualWhenCaseFolded("\u0130", "i"));  // İ has only a full or Turkic folding
  EXPECT_FALSE(hostkit::EqualWhenCaseFolded("ab", "abc"));
  EXPECT_FALSE(hostkit::EqualWhenCaseFolded("\xE2\x84", "\xE2\x84\xAA"));  // a cut sequence is its bytes
  EXPECT_TRUE(hostkit::EqualWhenCaseFolded("\xFF" "A", "\xFF" "a"));
  EXPECT_FALSE(hostkit::EqualWhenCaseFolded("\xFF", "\xFE"));
}

TEST(PathRules, WindowsSeparatorsCompareEqual) {
  EXPECT_TRUE(paths::Equal("C:\\u/sets", "c:/U\\SETS", kWindows));
  // On Posix a backslash is an ordinary character, so "a\b" is a single name and not a path of two
  // parts.
  EXPECT_FALSE(paths::Equal("a\\b", "a/b", kPosix));
}

TEST(PathRules, SuffixTestWithoutASuffix) {
  EXPECT_FALSE(paths::HasSuffix("/u/startup", "shortcut", kPosix));
  EXPECT_FALSE(paths::HasSuffix("/u/.shortcut", "shortcut", kPosix)) << "a dot-file has no suffix";
  // Only the text after the last dot counts, so the earlier ".b" belongs to the name.
  EXPECT_TRUE(paths::HasSuffix("/u/a.b.shortcut", "shortcut", kPosix));
}

// The suffix as the rules above read it, worked out plainly and apart from
// the host's own helpers: the text after the last dot of the last
// component (after the last separator, or on Windows after a drive prefix
// that no separator follows), unless that dot starts the component or the
// component is "..".
std::string SuffixByTheRules(std::string_view path, PathStyle style) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The last separator wins. If it ends the path, `start` equals the size and substr gives an
    // empty component, hence no suffix.
    if (path[i] == '/' || (style == kWindows && path[i] == '\\')) start = i + 1;
  }
  // `start` is still 0 only if no separator moved it. On Windows "C:.b" then gives the component
  // ".b", which has no suffix; on Posix the component stays "C:.b" and the suffix is "b".
  if (start == 0 && style == kWindows && path.size() >= 2 && path[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(path[0]))) {
    start = 2;
  }
  const std::string_view component = path.substr(start);
  const std::size_t dot = component.rfind('.');
  // ".." needs its own test because its last dot is at index 1, not 0. "..b" has its last dot
  // there too, but does have the suffix "b".
  if (dot == std::string_view::npos || dot == 0 || component == "..") return "";
  return std::string(component.substr(dot + 1));
}

// Equal texts; on Windows without regard to ASCII letter case.
bool SameSuffix(std::string_view a, std::string_view b, PathStyle style) {
  // Different lengths can never match, and the early return keeps the loop from reading past the
  // end of `b`.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [&](char c) {
      // tolower is undefined for negative values other than EOF, which a plain char above 127 may
      // be; hence the cast to unsigned char.
      return style == kWindows ? std::tolower(static_cast<unsigned char>(c)) : static_cast<unsigned char>(c);
    };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Suffix() and the suffix test answer as the rules read plainly, for names
// that end almost or exactly like the suffix.
TEST(PathRules, SuffixAndSuffixTestFollowTheRules) {
  const char* const pathsToTry[] = {"a.b",   ".b",    "/.b",    "/u/.b", "a..b",  "a/.b",  "a.b/c",
                                    "a.c.b", "a.b.c", "x/a.b/", "..b",   "a.",    "a",     "",
                                    "b",     "/b",    "C:.b",   "a\\.b", "x.abcdefghij.b",
                                    "x.abcdefghijkl", "x.abcdefgh/ij", "x.ab.defghijk", "x.B", "..",
                                    "a\\..", "C:a.b", "C:\\.b"};
  // Some longer than a machine word, with a dot or separator in or beyond
  // its first eight bytes.
  const char* const suffixes[] = {"b", "B", "c.b", "b/c", "", ".", "abcdefghij.b", "abcdefghijkl", "abcdefgh/ij",
                                  "ab.defghijk"};
  for (PathStyle style : {kPosix, kWindows}) {
    for (const char* path : pathsToTry) {
      const std::string expected = SuffixByTheRules(path, style);
      EXPECT_EQ(paths::Suffix(path, style), expected) << (style == kPosix ? "posix " : "windows ") << path;
      for (const char* suffix : suffixes) {
        // No suffix and an empty one both read as "", so HasSuffix with "" is expected to hold for
        // "a" as well as for "a.". A suffix with a dot in it never matches: "a.c.b" has the suffix
        // "b", not "c.b".
        EXPECT_EQ(paths::HasSuffix(path, suffix, style), SameSuffix(expected, suffix, style))
            << (style == kPosix ? "posix " : "windows ") << '"' << path << "\" with \"" << suffix << '"';
      }
    }
  }
}

TEST(PathRules, FileSystemRoundTripKeepsUtf8) {
  // The text holds a two-byte and a three-byte UTF-8 character. On Windows, where std::filesystem
  // stores wide characters, they come back unchanged only if both conversions treat the bytes as
  // UTF-8.
  const std::string text = "/tmp/S\xC3\xA4tze/\xE2\x9C\x93.shortcut";
  EXPECT_EQ(paths::FromFileSystem(paths::ToFileSystem(text)), text);
}

}  // namespace
}  // namespace keyfold_test
