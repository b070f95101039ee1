// keyfold-host's script checks end to end: each expect holding and failing,
// with the exit status and the line named; the quoting rule for every
// argument; every command of the table dispatched; restore-standard.
#include <cctype>

#include "keyfold-host/argument_words.h"
#include "keyfold-host/shell.h"
#include "tests/keyfold-host/host_session_fixture.h"

namespace keyfold_host_test {
namespace {

// Each case runs as a session of its own, and the exit status, one whole line of the transcript
// and the line the script stopped at are checked together. A check that fails with the wrong
// message, or at the wrong line, therefore fails the test too.
TEST_F(KeyfoldHostSession, ScriptChecksHoldOrStopTheScriptNamingTheirLine) {
  const std::string mark = Str(IDS_STARTUP_SET);
  const std::string save = "type Rig v1.2\nok\n" + Pick(SUBID_SAVE_AS);  // three lines
  const struct {
    std::string script;
    int status;
    int line;                // the line the script stopped at; 0 when it ran to the end
    std::string said;        // a line of the transcript, whole
  } cases[] = {
      {"expect mark " + mark + "\n", 0, 0, "expect: the mark on \"" + mark + "\", as expected"},
      {"\nexpect mark none\nmenu\n", 1, 2, "error: expected the mark on none, found \"" + mark + "\""},
      {save + "expect mark Rig v1.2\n", 0, 0, "expect: the mark on \"Rig v1.2\", as expected"},
      {"expect binding ctrl+z Undo\n", 0, 0, "expect: Ctrl+Z bound to \"Undo\", as expected"},
      {"# a comment\nexpect binding Ctrl+Z Redo\n", 1, 2, "error: expected Ctrl+Z bound to \"Redo\", found \"Undo\""},
      {"unbind Ctrl+Z\nexpect binding Ctrl+Z none\n", 0, 0, "expect: Ctrl+Z bound to none, as expected"},
      {"bind F12 Render View\nexpect binding F12 \"Render View\"\n", 0, 0,
       "expect: F12 bound to \"Render View\", as expected"},
      {"expect binding F12 none\nbind F12 Knife\nexpect binding F12 none\n", 1, 3,
       "error: expected F12 bound to none, found \"Knife\""},
      {"expect bindings 42\n", 0, 0, "expect: the host's table with 42 bindings, as expected"},
      {"unbind E\nexpect bindings 42\n", 1, 2, "error: expected the host's table with 42 bindings, found 41 bindings"},
      {"expect sets\n", 0, 0, "expect: the saved sets: none, as expected"},
      {save + "expect sets \"Rig v1.2\"\n", 0, 0, "expect: the saved sets: \"Rig v1.2\", as expected"},
      {save + "expect sets alpha \"Rig v1.2\"\n", 1, 4,
       "error: expected the saved sets: \"alpha\", \"Rig v1.2\", found \"Rig v1.2\""},
      {"expect failed\n" + Pick(SUBID_FIRST_SAVED + 5) + "menu\n", 0, 0,
       "picked 2005 (not in the last menu shown): failed (the plug-in answered FALSE)"},
      {"expect failed\n" + Pick(SUBID_STARTUP), 1, 2, "error: expected pick 1003 to fail, but it was done"},
      {"expect failed\nexpect failed\n", 1, 2,
       "error: expect failed is already waiting for the next pick or check"},
      // A pick the plug-in refuses, not expected, fails the script.
      {"menu\n" + Pick(SUBID_FIRST_SAVED) + "menu\n", 1, 2,
       "error: pick 2000 failed; put expect failed before a pick meant to fail"},
      {"menu\nexpect failed\n", 1, 0,
       "error: the script ends with an `expect failed` that no pick or check came after"},
      {"expect frobs\n", 1, 1,
       "error: expect needs one of mark, binding, bindings, sets, failed; type help for what each checks"},
      {"expect bindings many\n", 1, 1, "error: expect bindings needs a number, e.g. expect bindings 42"},
  };
  for (const auto& c : cases) {
    // The cases share one user folder, so it is emptied before each. Otherwise the `Rig v1.2`
    // saved by an earlier case would still be there when `expect sets` checks that there are none.
    fs::remove_all(user_);
    const Result result = Run(c.script);
    EXPECT_EQ(result.status, c.status) << c.script << Dump(result);
    EXPECT_TRUE(result.Says(c.said)) << c.script << Dump(result);
    if (c.line != 0) {
      EXPECT_TRUE(result.Says("keyfold-host: line " + std::to_string(c.line) + ": the script stops here"))
          << c.script << Dump(result);
    } else {
      // This branch also takes a script that fails with status 1 without stopping at a line: an
      // `expect failed` still waiting at the end is found only once every line has run.
      EXPECT_FALSE(result.Mentions("the script stops here")) << c.script << Dump(result);
    }
  }
}

// Two scripts meet the same broken file, first without and then with `expect failed` before the
// check. The second also shows the opposite failure, a check expected to fail that finds nothing
// wrong.
TEST_F(KeyfoldHostSession, CheckThatFindsAFaultFailsAScriptUnlessExpected) {
  ASSERT_EQ(Run("").status, 0);
  WriteBytes(Sets() / "broken set.shortcut", "KEYFOLD-SHORTCUTS 1\nE\tScale\n");
  const std::string refused = "check: shortcuts/broken set.shortcut is refused: line 2: no END line after this one";
  const Result unexpected = Run("check \"broken set\"\nmenu\n");
  EXPECT_EQ(unexpected.status, 1) << Dump(unexpected);
  EXPECT_TRUE(unexpected.Mentions(refused)) << Dump(unexpected);
  EXPECT_TRUE(unexpected.Says("keyfold-host: line 1: the script stops here")) << Dump(unexpected);

  const Result expected = Run("expect failed\ncheck broken set\nexpect failed\ncheck standard\n");
  EXPECT_TRUE(expected.Mentions(refused)) << Dump(expected);
  EXPECT_TRUE(expected.Says("error: expected shortcuts/standard.shortcut to be refused, but the host loads it"))
      << Dump(expected);
  EXPECT_TRUE(expected.Says("keyfold-host: line 4: the script stops here")) << Dump(expected);

  // At the prompt a fault is only shown.
  EXPECT_EQ(RunAtPrompt("check broken set\n").status, 0);
}

TEST_F(KeyfoldHostSession, EveryArgumentTakesQuotesAndEscapes) {
  ASSERT_EQ(Run("").status, 0);
  const std::string set = "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n";
  WriteBytes(Sets() / "Rig v1.2.shortcut", set);
  WriteBytes(Sets() / "say \"hi\".shortcut", set);
  // C++ takes away one layer of escapes: `\\\"` here reaches the host as `\"`, a quote inside a
  // quoted word. The last of the eight lines leaves its quote open on purpose, and has to come
  // last because it stops the script.
  const Result result = Run(
      "show \"Rig v1.2\"\ncheck \"Rig v1.2\"\nshow Rig v1.2\ncheck \"say \\\"hi\\\"\"\n"
      "diff \"say \\\"hi\\\"\" \"Rig v1.2\"\nbind F12 \"Render View\"\nexpect binding F12 Render View\n"
      "show \"Rig v1.2 # not a comment\n");
  // Two, because `show` is given the name once in quotes and once without.
  EXPECT_EQ(result.Count("set Rig v1.2 (shortcuts/Rig v1.2.shortcut): 1 binding"), 2) << Dump(result);
  EXPECT_TRUE(result.Says("check: shortcuts/Rig v1.2.shortcut is a set file the host loads (1 binding)"))
      << Dump(result);
  EXPECT_TRUE(result.Says("check: shortcuts/say \"hi\".shortcut is a set file the host loads (1 binding)"))
      << Dump(result);
  // Both files were written from the same string, so `diff` finds them equal only if it took each
  // quoted name as one word.
  EXPECT_TRUE(result.Mentions("the same 1 binding")) << Dump(result);
  EXPECT_TRUE(result.Says("bind: F12 was unbound, now \"Render View\"")) << Dump(result);
  // Inside the open quote the # starts no comment, so the message repeats the whole line, with its
  // own quote escaped.
  EXPECT_TRUE(result.Says("error: a quote is not closed in \"show \\\"Rig v1.2 # not a comment\"")) << Dump(result);
  EXPECT_TRUE(result.Says("keyfold-host: line 8: the script stops here")) << Dump(result);
}

// Each command of the table reaches its handler: none is an unknown
// command, and exit ends the session as quit does.
TEST_F(KeyfoldHostSession, EveryCommandOfTheTableIsDispatched) {
  // The input is built from the help text, so a command added to the help is tried here without a
  // change to this test.
  std::string typed;
  for (const std::string& line : SplitLines(keyfold_host::Shell::HelpText())) {
    // A command's line of help: two blanks, then its name.
    if (line.rfind("  ", 0) != 0 || line[2] == ' ') continue;
    // The call runs from the indent to the next pair of blanks. Without such a pair, `find` gives
    // npos and the rest of the line is taken.
    const std::string call = line.substr(2, line.find("  ", 2) - 2);
    // Either would end the session before the commands after it were tried; `exit` is added once
    // at the end instead.
    if (call == "quit" || call == "exit") continue;
    std::string name;
    const std::vector<std::string> words = keyfold_host::SplitWords(call).value_or(std::vector<std::string>{});
    for (const std::string& word : words) {
      // The name ends at the first word that does not begin with a lowercase letter: `bind CHORD
      // COMMAND` gives `bind`, while `expect mark` keeps both words. The cast is needed because
      // `islower` is undefined for negative char values.
      if (word.empty() || !std::islower(static_cast<unsigned char>(word[0]))) break;
      name += (name.empty() ? "" : " ") + word;
    }
    typed += name + "\n";
    // At the prompt the answer follows the command, whereas in a script it goes before it.
    if (name == "restore-standard") typed += "no\n";  // its question
  }
  // Guards against an empty result: if the help were laid out differently and no names were found,
  // the checks below could pass without trying a command.
  ASSERT_NE(typed.find("expect mark"), std::string::npos) << typed;
  const Result result = RunAtPrompt(typed + "exit\nmenu\n");
  EXPECT_FALSE(result.Mentions("unknown command")) << typed << Dump(result);
  EXPECT_EQ(result.Counted("Shortcuts >"), 1) << Dump(result);  // the menu before exit, not after
  EXPECT_TRUE(result.Says(kGivenBack)) << Dump(result);
}

TEST_F(KeyfoldHostSession, RestoreStandardRewritesTheStandardSetAfterAYes) {
  ASSERT_EQ(Run("").status, 0);
  // A valid set with one binding instead of 42, so a file left alone and a file rewritten cannot
  // be mistaken for each other.
  const std::string spoiled = "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n";
  const std::string factory = hostkit::FormatSetFile(ShortcutTable::Factory().Bindings());
  WriteBytes(Sets() / "standard.shortcut", spoiled);
  const std::string asked = "question: Replace shortcuts/standard.shortcut with the host's factory table (42 bindings)?";

  const Result no = Run("no\nrestore-standard\n");
  EXPECT_EQ(no.status, 0) << Dump(no);
  EXPECT_TRUE(no.Says(asked + " -> no")) << Dump(no);
  EXPECT_TRUE(no.Says("restore-standard: nothing written; shortcuts/standard.shortcut is as it was")) << Dump(no);
  EXPECT_EQ(ReadBytes(Sets() / "standard.shortcut"), spoiled);

  // With no answer given beforehand, the question fails the script and the file keeps its bytes.
  const Result unanswered = Run("restore-standard\n");
  EXPECT_EQ(unanswered.status, 1) << Dump(unanswered);
  EXPECT_EQ(ReadBytes(Sets() / "standard.shortcut"), spoiled);

  // Picking the standard set after the rewrite loads it back, so the count of 42 tests the new
  // file through the host as well as by its bytes.
  const Result yes = Run("yes\nrestore-standard\n" + Pick(SUBID_STANDARD) + "expect bindings 42\n");
  EXPECT_EQ(yes.status, 0) << Dump(yes);
  EXPECT_TRUE(yes.Says("restore-standard: wrote the host's factory table (42 bindings) to shortcuts/standard.shortcut"))
      << Dump(yes);
  EXPECT_EQ(ReadBytes(Sets() / "standard.shortcut"), factory);

  // On a full disk: the reason, status 5 (a file not written), and the set
  // as it was.
  WriteBytes(Sets() / "standard.shortcut", spoiled);
  // The shell expands this text in front of the host's command. `${ASAN_OPTIONS:+...}` keeps
  // options already set, followed by a colon, and gives nothing when there are none. The link
  // order check is turned off because AddressSanitizer otherwise refuses to start when a preloaded
  // library comes before its runtime. The setting stays for later runs of this test, so this part
  // comes last.
  environment_ = "LD_PRELOAD=" + ShellQuoted(KEYFOLD_FULL_DISK) +
                 " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 ";
  const Result blocked = Run("yes\nrestore-standard\n");
  EXPECT_EQ(blocked.status, 5) << Dump(blocked);
  EXPECT_TRUE(blocked.Says("error: restore-standard: shortcuts/standard.shortcut could not be written: " +
                           std::make_error_code(std::errc::no_space_on_device).message() +
                           "; the file is as it was"))
      << Dump(blocked);
  // The old bytes must be there in full: a write that emptied the file before running out of space
  // would fail here.
  EXPECT_EQ(ReadBytes(Sets() / "standard.shortcut"), spoiled);
}

}  // namespace
}  // namespace keyfold_host_test
