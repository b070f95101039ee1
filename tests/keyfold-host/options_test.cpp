// The stand-in's default folders, development build against installed, and
// the command line's paths taken as UTF-8 on every platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "hostkit/path_rules.h"
#include "keyfold-host/options.h"
#include "tests/support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using keyfold_host::DefaultFolders;
using keyfold_host::DefaultFoldersFor;

#ifdef _WIN32
// A constant and not only a macro, so that a test can use it as an expected value and both sides
// of a choice are compiled on each platform.
constexpr bool kWindows = true;
// An absolute path from a text written with '/'.
fs::path Abs(const std::string& rest) { return hostkit::paths::ToFileSystem("C:\\" + rest).make_preferred(); }
#else
constexpr bool kWindows = false;
fs::path Abs(const std::string& rest) { return fs::path("/" + rest); }
#endif

TEST(DefaultFolders, DevelopmentBuildOrInstalledByWhereTheProgramIs) {
  // The test makes none of these folders; the answer has to come from the paths alone.
  const fs::path tree = Abs("src/keyfold/build/windows-x64");
  const fs::path builtPlugin = tree / "Keyfold";
  const fs::path checkoutSandbox = Abs("src/keyfold/sandbox");
  const fs::path data = Abs("Users/ana/AppData/Roaming");
  // `installed` is the expected answer. The sibling folder is there because a comparison of plain
  // text would take windows-x64-old for a part of windows-x64; whole path components have to
  // match. A program whose path is not known counts as a development build.
  struct Case {
    const char* what;
    fs::path program;
    bool installed;
  } cases[] = {
      {"in the build tree", tree / "tools" / "keyfold-host" / "keyfold-host.exe", false},
      {"unpacked elsewhere", Abs("Tools/Keyfold-1.0/keyfold-host.exe"), true},
      {"in a sibling folder whose name starts like the tree's",
       Abs("src/keyfold/build/windows-x64-old/tools/keyfold-host/keyfold-host.exe"), true},
      {"in the folder above the tree", Abs("src/keyfold/build/keyfold-host.exe"), true},
      {"not known", fs::path(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DefaultFolders folders = DefaultFoldersFor(c.program, tree, builtPlugin, checkoutSandbox, data);
    EXPECT_EQ(folders.installed, c.installed);
    // Installed, the plug-in lies beside the program and the user folder in the data folder:
    // Tools/Keyfold-1.0/keyfold-host.exe gives Tools/Keyfold-1.0/Keyfold.
    if (c.installed) {
      EXPECT_EQ(folders.pluginFolder, c.program.parent_path() / "Keyfold");
      EXPECT_EQ(folders.userFolder, data / "Keyfold");
    } else {
      // In a development build both folders come back as they were passed in, and `data` plays no
      // part.
      EXPECT_EQ(folders.pluginFolder, builtPlugin);
      EXPECT_EQ(folders.userFolder, checkoutSandbox);
    }
  }
}

TEST(DefaultFolders, InstalledWithoutADataFolderUsesTheSandbox) {
  const DefaultFolders folders =
      DefaultFoldersFor(Abs("opt/keyfold/keyfold-host"), Abs("build"), Abs("build/Keyfold"), Abs("sandbox"),
                        fs::path());
  EXPECT_TRUE(folders.installed);
  // A relative path, which therefore depends on the current folder; it is not the checkout's
  // sandbox passed in above, which is absolute.
  EXPECT_EQ(folders.userFolder, fs::path("sandbox"));
}

// The build tree is compiled in as the build system wrote it; the running
// program's path comes from the system, which on Windows may differ in
// letter case and separators and still name the same folder.
TEST(DefaultFolders, BuildTreeIsComparedByThePlatformsPathRules) {
  const fs::path tree = kWindows ? fs::path("C:/Src/Build/windows-x64") : fs::path("/src/Build/linux-x64");
  const fs::path program = kWindows ? fs::path("c:\\src\\build\\WINDOWS-X64\\tools\\keyfold-host\\keyfold-host.exe")
                                    : fs::path("/src/build/linux-x64/tools/keyfold-host/keyfold-host");
  // The same spelling difference gives opposite answers: "build" and "Build" are one folder by
  // Windows' rules and two elsewhere, hence kWindows as the expected value.
  EXPECT_EQ(keyfold_host::InsideFolder(program, tree), kWindows);
  EXPECT_TRUE(keyfold_host::InsideFolder(tree / "tools" / "x", tree));
  EXPECT_FALSE(keyfold_host::InsideFolder(tree.parent_path() / "other" / "x", tree));
}

TEST(DefaultFolders, ThisTestProgramIsADevelopmentBuild) {
  const fs::path program = keyfold_host::RunningProgram();
  // An assertion that ends the test, because an empty path would also be taken for a development
  // build and the checks below would pass without proving anything.
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(fs::exists(program)) << hostkit::paths::FromFileSystem(program);
  const auto parsed = keyfold_host::ParseOptions({}, "built-plugin");
  ASSERT_TRUE(std::holds_alternative<keyfold_host::Options>(parsed));
  // The second argument of ParseOptions is the plug-in folder of a development build, so getting
  // it back unchanged shows that this program was not taken for an installed one.
  EXPECT_EQ(std::get<keyfold_host::Options>(parsed).pluginFolder, fs::path("built-plugin"));
  // The checkout's sandbox, whatever the current folder.
  const fs::path userFolder = std::get<keyfold_host::Options>(parsed).userFolder;
  EXPECT_TRUE(userFolder.is_absolute()) << hostkit::paths::FromFileSystem(userFolder);
  EXPECT_EQ(userFolder.filename(), fs::path("sandbox"));
  // Only the parent is looked at: a CMakeLists.txt beside it shows that the sandbox belongs to the
  // source tree. The sandbox itself need not have been made.
  EXPECT_TRUE(fs::exists(userFolder.parent_path() / "CMakeLists.txt"))
      << hostkit::paths::FromFileSystem(userFolder);
}

// Names of any script reach the file system whole: on Windows a path
// converted through the ANSI code page would lose these letters.
TEST(Options, PathsOnTheCommandLineAreUtf8) {
  // Written as bytes, so that the encoding the compiler assumes for the source doesn't matter. A
  // hex escape runs on for as long as hex digits follow; the letters after these escapes, such as
  // the "t" of "tze", are none.
  const std::string folder = "S\xc3\xa4tze/\xd0\x9d\xd0\xb0\xd0\xb1\xd0\xbe\xd1\x80";  // Sätze/Набор
  const std::string trace = "\xe6\x97\xa5\xe6\x9c\xac.txt";                            // 日本.txt
  // One folder serves as user folder and plug-in folder, which ParseOptions accepts; it is
  // WhyFilesUnusable that refuses the pair, as the next test shows.
  const auto parsed = keyfold_host::ParseOptions(
      {"--user-folder", folder, "--plugin", folder, "--trace", trace}, "built-plugin");
  ASSERT_TRUE(std::holds_alternative<keyfold_host::Options>(parsed));
  const keyfold_host::Options& options = std::get<keyfold_host::Options>(parsed);
  // Gives UTF-8 with '/' on every platform, so the result can be compared with the bytes that went
  // in. The copy is needed because u8string holds char8_t, which doesn't convert to std::string.
  const auto u8 = [](const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
  };
  EXPECT_EQ(u8(options.userFolder), folder);
  EXPECT_EQ(u8(options.pluginFolder), folder);
  EXPECT_EQ(u8(options.traceFile), trace);
}

// The trace and the user folder are judged by what they name, whatever
// the spelling: on Windows the "\\?\" and "\\.\" forms, which the system
// takes as they stand, elsewhere a link; ".." and doubled separators on
// both.
TEST(Options, TraceAndUserFolderAreKnownByWhatTheyName) {
  const keyfold_test::TempFolder root("keyfold-options");
  const fs::path user = root.Path() / "user", plugin = root.Path() / "plugin";
  fs::create_directories(user / "shortcuts");
  fs::create_directories(plugin / "res");
  keyfold_test::WriteBytes(user / "shortcuts" / "standard.shortcut", "a set\n");
  keyfold_test::WriteBytes(plugin / "Keyfold.cdl64", "a library");
  // Fills the options directly, without ParseOptions, so the paths arrive at the check in exactly
  // the spelling given here.
  const auto options = [&](const fs::path& trace, const fs::path& userFolder) {
    keyfold_host::Options given;
    given.pluginFolder = plugin;
    given.userFolder = userFolder;
    given.traceFile = trace;
    return given;
  };
  // The cast is for Windows, where the preferred separator is a wchar_t.
  const std::string sep(1, char(fs::path::preferred_separator));
  // Doubles the last separator, as in plugin//Keyfold.cdl64. The path must contain one: with none
  // found, insert would throw for a position out of range.
  const auto doubled = [&](const fs::path& file) {
    std::string text = hostkit::paths::FromFileSystem(file);
    const std::size_t last = text.rfind(sep);
    return hostkit::paths::ToFileSystem(text.insert(last, sep));
  };
  // Each of these names a place inside the user folder or the plug-in's folder, so each must be
  // refused as a trace.
  std::vector<fs::path> traces = {
      user / "shortcuts" / ".." / "shortcuts" / "standard.shortcut",
      doubled(plugin / "Keyfold.cdl64"),
  };
#ifdef _WIN32
  const auto spelt = [](const wchar_t* prefix, const fs::path& file) { return fs::path(prefix + file.wstring()); };
  for (const wchar_t* prefix : {L"\\\\?\\", L"\\\\.\\"}) {
    traces.push_back(spelt(prefix, user / "shortcuts" / "standard.shortcut"));
    traces.push_back(spelt(prefix, user / "prefs" / "shortcuttable.res"));  // not made yet
    traces.push_back(spelt(prefix, plugin / "Keyfold.cdl64"));
  }
#else
  fs::create_directory_symlink(user / "shortcuts", root.Path() / "sets");
  traces.push_back(root.Path() / "sets" / "standard.shortcut");
  // This file doesn't exist, so the link has to be followed in its folder part: sets/new.txt is
  // shortcuts/new.txt in the user folder.
  traces.push_back(root.Path() / "sets" / "new.txt");
#endif
  for (const fs::path& trace : traces) {
    SCOPED_TRACE(hostkit::paths::FromFileSystem(trace));
    const auto why = keyfold_host::WhyFilesUnusable(options(trace, user), user);
    // value_or turns "no objection" into the word "accepted", so a trace that is wrongly let
    // through fails here with a readable text. The match ends before the folder's name and leaves
    // open which of the two folders is meant.
    EXPECT_NE(why.value_or("accepted").find("is inside the"), std::string::npos) << why.value_or("accepted");
  }
  // The counterpart: a trace beside both folders is accepted, so the refusals above are not given
  // to every trace.
  EXPECT_FALSE(keyfold_host::WhyFilesUnusable(options(root.Path() / "trace.txt", user), user).has_value());
  // A user folder that is the plug-in's folder or inside it, made or not.
  for (const fs::path& folder : {plugin, plugin / "res" / ".." / "new", doubled(plugin / "res")}) {
    SCOPED_TRACE(hostkit::paths::FromFileSystem(folder));
    // The empty first argument means no trace, which leaves the user folder as the only possible
    // reason. Of the three, res/../new comes down to plugin/new, which was not made.
    const auto why = keyfold_host::WhyFilesUnusable(options({}, folder), folder);
    EXPECT_NE(why.value_or("accepted").find("is the plug-in's folder"), std::string::npos) << why.value_or("accepted");
  }
  EXPECT_FALSE(keyfold_host::WhyFilesUnusable(options({}, user), user).has_value());
}

// Each option once, and an interface version the plug-in could be told:
// anything else is a usage error that says what is wrong.
TEST(Options, MistypedCommandLinesAreUsageErrors) {
  // A repeated option is refused even with the same value, and wherever the second one stands.
  // --help and -h are one option, and the message quotes the spelling that came second.
  // 99999999999 is made of digits only but is too large for a 32-bit int. An empty value counts as
  // none.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--script", "a", "--script", "b"}, "--script given twice"},
      {{"--plugin", "a", "--trace", "t", "--plugin", "a"}, "--plugin given twice"},
      {{"--user-folder", "a", "--user-folder", "b"}, "--user-folder given twice"},
      {{"--trace", "a", "--trace", "a"}, "--trace given twice"},
      {{"--language", "de", "--language", "fr"}, "--language given twice"},
      {{"--interface-version", "11000", "--interface-version", "11000"}, "--interface-version given twice"},
      {{"--window", "--window"}, "--window given twice"},
      {{"--complete", "--script", "a", "--complete"}, "--complete given twice"},
      {{"--help", "-h"}, "-h given twice"},
      {{"--interface-version", "0"}, "--interface-version needs a positive number"},
      {{"--interface-version", "-11000"}, "--interface-version needs a positive number"},
      {{"--interface-version", "11000x"}, "--interface-version needs a positive number"},
      {{"--interface-version", "99999999999"}, "--interface-version needs a positive number"},
      {{"--interface-version"}, "--interface-version needs a value"},
      {{"--script", ""}, "--script needs a value"},
      {{"--windows"}, "unknown argument '--windows'"},
  };
  for (const auto& c : cases) {
    const auto parsed = keyfold_host::ParseOptions(c.arguments, "built-plugin");
    // get_if gives null when the line was accepted; the assertion stops there, before the message
    // is read through the pointer.
    const auto* usage = std::get_if<keyfold_host::UsageError>(&parsed);
    ASSERT_NE(usage, nullptr) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(usage->message, c.message) << ::testing::PrintToString(c.arguments);
  }
  // 1 is the smallest version taken, next to the 0 refused above. --window and --complete given
  // once each show that the check for repeats doesn't mix up different options.
  const auto oldest = keyfold_host::ParseOptions({"--interface-version", "1", "--window", "--complete"}, "built-plugin");
  ASSERT_TRUE(std::holds_alternative<keyfold_host::Options>(oldest));
  EXPECT_EQ(std::get<keyfold_host::Options>(oldest).interfaceVersion, 1);
}

}  // namespace
