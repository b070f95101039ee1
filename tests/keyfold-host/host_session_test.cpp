// keyfold-host end to end: each test runs the program on a script over a
// temporary user folder, with the real plug-in, and checks the transcript,
// the trace and the files left behind.
#include "hostkit/text_quote.h"
#include "keyfold-host/input_line.h"
#include "tests/keyfold-host/host_session_fixture.h"

namespace {
using namespace keyfold_host_test;

TEST_F(KeyfoldHostSession, FirstStartSeedsTheUserFolderAndCreatesTheStartupSet) {
  const Result first = Run("menu\n");
  ASSERT_EQ(first.status, 0) << Dump(first);
  EXPECT_TRUE(first.Says("keyfold-host: new user folder " + user_.string() +
                         "; created shortcuts/standard.shortcut prefs/shortcuttable.res"));
  const auto factory = ShortcutTable::Factory().Bindings();
  EXPECT_EQ(SetIn(Sets() / "standard.shortcut"), factory);
  EXPECT_EQ(SetIn(user_ / "prefs" / "shortcuttable.res"), factory);
  EXPECT_EQ(ReadBytes(Sets() / "startup.shortcut"), ReadBytes(user_ / "prefs" / "shortcuttable.res"));
  EXPECT_EQ(first.Traced({"file.CopyFile(" + Path(user_ / "prefs" / "shortcuttable.res"),
                          Path(Sets() / "startup.shortcut") + ", 3) -> TRUE"})
                .size(),
            1u)
      << Dump(first);
  EXPECT_TRUE(first.Says("host: made the start-up set shortcuts/startup.shortcut, a copy of prefs/shortcuttable.res"))
      << Dump(first);
  EXPECT_EQ(first.Menu(), FreshMenu());
  EXPECT_TRUE(first.Says(kGivenBack));
  // The trace holds the session to its very end, the plug-in's end and
  // its unload included.
  ASSERT_FALSE(first.trace.empty());
  EXPECT_EQ(first.trace.back(), "=> unload()");
  EXPECT_EQ(first.Traced({"=> c4d_main(" + Number(KF_ACTION_END) + ","}).size(), 1u);
  // The table is the start-up set: nothing to warn about.
  EXPECT_FALSE(first.Mentions("is not the start-up set")) << Dump(first);

  // The next start finds everything in place: no seeding, no copy.
  WriteBytes(user_ / "prefs" / "shortcuttable.res", "changed by the user\n");
  const Result second = Run("menu\n");
  ASSERT_EQ(second.status, 0) << Dump(second);
  EXPECT_FALSE(second.Mentions("new user folder"));
  EXPECT_TRUE(second.Traced({"file.CopyFile"}).empty());
  EXPECT_EQ(ReadBytes(user_ / "prefs" / "shortcuttable.res"), "changed by the user\n");
  EXPECT_EQ(SetIn(Sets() / "startup.shortcut"), factory);
}

TEST_F(KeyfoldHostSession, SavedSetIsListedMarkedAndLoadsBack) {
  const Result result = Run(
      "bind Ctrl+R Move\n"
      "type my set\n"
      "ok\n" +
      Pick(SUBID_SAVE_AS) +
      "menu\n"
      "bind Ctrl+R Render View\n" +
      Pick(SUBID_FIRST_SAVED) +
      "table\n");
  ASSERT_EQ(result.status, 0) << Dump(result);
  const fs::path saved = Sets() / "my set.shortcut";
  ShortcutTable expected = ShortcutTable::Factory();
  expected.Bind("Ctrl+R", "Move");
  EXPECT_EQ(SetIn(saved), expected.Bindings());
  EXPECT_EQ(result.Traced({"shortcut.SaveSet(" + Path(saved) + ") -> TRUE"}).size(), 1u) << Dump(result);

  const std::vector<std::string> menu = result.Menu();
  ASSERT_EQ(menu.size(), 7u) << Dump(result);
  EXPECT_EQ(menu[0], Entry('.', SUBID_STARTUP, Str(IDS_STARTUP_SET)));
  EXPECT_EQ(menu[1], Entry('x', SUBID_FIRST_SAVED, "my set"));
  EXPECT_EQ(menu[2], Entry('.', SUBID_STANDARD, Str(IDS_STANDARD_SET)));

  EXPECT_EQ(result.Traced({"shortcut.LoadSet(" + Path(saved) + kReplacing}).size(), 1u);
  EXPECT_TRUE(result.Says("picked " + Number(SUBID_FIRST_SAVED) + " \"my set\": done"));
  EXPECT_TRUE(result.Says("the host's shortcut table changed (" +
                          std::to_string(expected.Bindings().size()) + " bindings)"));
  EXPECT_EQ(result.Table(), TableLines(expected.Bindings()));
  EXPECT_TRUE(result.Says(kGivenBack));
}

TEST_F(KeyfoldHostSession, OverwriteIsAskedAndNoKeepsTheSet) {
  const fs::path mine = Sets() / "mine.shortcut";
  const std::string question = "question: " + Str(IDS_ASK_OVERWRITE);
  const Result declined = Run(
      "type mine\nok\n" + Pick(SUBID_SAVE_AS) +
      "bind E Rotate\n"
      "type mine\nok\nno\ncancel\n" + Pick(SUBID_SAVE_AS) +
      "menu\n");
  ASSERT_EQ(declined.status, 0) << Dump(declined);
  EXPECT_EQ(declined.Count(question + " -> no"), 1) << Dump(declined);
  EXPECT_EQ(SetIn(mine), ShortcutTable::Factory().Bindings());
  // The declined save moved no mark: the first save's name is still current.
  EXPECT_EQ(declined.Menu()[1], Entry('x', SUBID_FIRST_SAVED, "mine"));

  const Result accepted = Run("bind E Rotate\ntype mine\nok\nyes\n" + Pick(SUBID_SAVE_AS));
  ASSERT_EQ(accepted.status, 0) << Dump(accepted);
  EXPECT_EQ(accepted.Count(question + " -> yes"), 1);
  ShortcutTable rebound = ShortcutTable::Factory();
  rebound.Bind("E", "Rotate");
  EXPECT_EQ(SetIn(mine), rebound.Bindings());
}

// A typed name that already ends in the suffix is the file's whole name, and
// the set is listed without it; the host on Linux compares the suffix byte
// for byte, so "Rig.SHORTCUT" is a name of its own. Typed again, the name
// meets its own file: the question comes, the set's previous version is
// kept beside that file, and the mark stays on that entry, which now has a
// previous version to restore.
TEST_F(KeyfoldHostSession, NameEndingInTheSuffixGetsNoSecondOne) {
  const std::string question = "question: " + Str(IDS_ASK_OVERWRITE);
  const Result result = Run("type Rig.shortcut\nok\n" + Pick(SUBID_SAVE_AS) +
                            "type Rig.SHORTCUT\nok\n" + Pick(SUBID_SAVE_AS) +
                            "bind E Rotate\ntype Rig.shortcut\nok\nyes\n" + Pick(SUBID_SAVE_AS) + "menu\n");
  ASSERT_EQ(result.status, 0) << Dump(result);
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{"Rig.SHORTCUT.shortcut", "Rig.shortcut", "Rig.shortcut.previous",
                                                  "standard.shortcut", "startup.shortcut"}));
  EXPECT_EQ(result.Count(question + " -> yes"), 1) << Dump(result);
  ShortcutTable rebound = ShortcutTable::Factory();
  rebound.Bind("E", "Rotate");
  EXPECT_EQ(SetIn(Sets() / "Rig.shortcut"), rebound.Bindings());
  EXPECT_EQ(SetIn(Sets() / "Rig.shortcut.previous"), ShortcutTable::Factory().Bindings());

  const std::vector<std::string> menu = result.Menu();
  ASSERT_EQ(menu.size(), 9u) << Dump(result);
  EXPECT_EQ(menu[1], Entry('x', SUBID_FIRST_SAVED, "Rig"));
  EXPECT_EQ(menu[2], Entry('.', SUBID_FIRST_SAVED + 1, "Rig.SHORTCUT"));
  EXPECT_EQ(menu[8], Entry('.', SUBID_RESTORE_PREVIOUS, Str(IDS_RESTORE_PREVIOUS)));
}

// A set written over keeps its previous version, each restore swaps the two
// and the transcript names every copy by what it is; show, diff and check
// read a previous version by its file's name; a set that does not load
// offers its previous version.
TEST_F(KeyfoldHostSession, PreviousVersionIsKeptRestoredBackAndForthAndTold) {
  ASSERT_EQ(Run("").status, 0);
  const fs::path rig = Sets() / "Rig.shortcut";
  const fs::path previous = Sets() / "Rig.shortcut.previous";
  const std::string older = "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n";
  WriteBytes(rig, older);
  const std::string restore = "yes\n" + Pick(SUBID_RESTORE_PREVIOUS);
  const Result result = Run("menu\n" + Pick(SUBID_FIRST_SAVED) + "bind E Rotate\ntype Rig\nok\nyes\n" +
                            Pick(SUBID_SAVE_AS) + "menu\n" + restore + "expect binding E Scale\n" + restore +
                            "expect binding E Rotate\nshow Rig.shortcut.previous\n"
                            "diff Rig.shortcut.previous Rig\ncheck Rig.shortcut.previous\n");
  ASSERT_EQ(result.status, 0) << Dump(result);
  const int kept = result.Find({"host: kept the previous version of shortcuts/Rig.shortcut in "
                                "shortcuts/Rig.shortcut.previous"});
  ASSERT_GE(kept, 0) << Dump(result);
  EXPECT_EQ(result.transcript.at(std::size_t(kept) + 1), "host: saved 1 binding to shortcuts/Rig.shortcut");
  // No previous version, no entry; then the entry after the store entry.
  EXPECT_EQ(result.Menu(0).size(), 7u) << Dump(result);
  EXPECT_EQ(result.Menu(1).back(), Entry('.', SUBID_RESTORE_PREVIOUS, Str(IDS_RESTORE_PREVIOUS))) << Dump(result);
  const std::string swapped =
      "host: swapped shortcuts/Rig.shortcut and its previous version shortcuts/Rig.shortcut.previous (through "
      "shortcuts/Rig.shortcut.swap, which now holds the same as the previous version)";
  EXPECT_EQ(result.Count(swapped), 2) << Dump(result);
  EXPECT_EQ(result.Count("question: " + Str(IDS_ASK_RESTORE_PREVIOUS) + " -> yes"), 2) << Dump(result);
  EXPECT_EQ(result.Count("host: loaded 1 binding from shortcuts/Rig.shortcut"), 3) << Dump(result);
  // Back and forth: as after the save.
  EXPECT_EQ(ReadBytes(previous), older);
  EXPECT_EQ(SetIn(rig), (std::vector<Shortcut>{{"E", "Rotate"}}));
  EXPECT_EQ(ReadBytes(Sets() / "Rig.shortcut.swap"), older);

  EXPECT_TRUE(result.Says("the previous version of set Rig (shortcuts/Rig.shortcut.previous): 1 binding"))
      << Dump(result);
  EXPECT_TRUE(result.Says("diff Rig (previous version) -> Rig: 1 changed")) << Dump(result);
  EXPECT_TRUE(result.Says("check: shortcuts/Rig.shortcut.previous is a set file the host loads (1 binding)"))
      << Dump(result);
  // The previous version and the swap file are no sets of the menu.
  EXPECT_EQ(result.Menu(1)[1], Entry('x', SUBID_FIRST_SAVED, "Rig")) << Dump(result);
  EXPECT_EQ(result.Menu(1)[2], Entry('.', SUBID_STANDARD, Str(IDS_STANDARD_SET))) << Dump(result);

  // The set spoiled: its previous version is offered, and loaded after yes.
  WriteBytes(rig, "KEYFOLD-SHORTCUTS 1\nE\tMove\n");
  const Result broken = Run("menu\nyes\n" + Pick(SUBID_FIRST_SAVED) + "expect binding E Scale\nmenu\n" +
                            "no\nexpect failed\n" + Pick(SUBID_FIRST_SAVED));
  ASSERT_EQ(broken.status, 0) << Dump(broken);
  const int refused = broken.Find({"host: cannot load shortcuts/Rig.shortcut: line 2:"});
  ASSERT_GE(refused, 0) << Dump(broken);
  EXPECT_EQ(broken.transcript.at(std::size_t(refused) + 1), "question: " + Str(IDS_ASK_LOAD_PREVIOUS) + " -> yes");
  EXPECT_EQ(broken.transcript.at(std::size_t(refused) + 2),
            "host: loaded 1 binding from shortcuts/Rig.shortcut.previous");
  // No: the question was the message; nothing else is shown.
  EXPECT_EQ(broken.Count("question: " + Str(IDS_ASK_LOAD_PREVIOUS) + " -> no"), 1) << Dump(broken);
  EXPECT_FALSE(broken.Mentions("message: ")) << Dump(broken);
  EXPECT_EQ(ReadBytes(previous), older);
}

// A copy the host cannot write is told with its reason, by what it is, and
// counted: the session ends with status 5, and every version stays.
TEST_F(KeyfoldHostSession, CopiesThatCannotBeWrittenAreToldAndCounted) {
  ASSERT_EQ(Run("").status, 0);
  const std::string older = "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n";
  WriteBytes(Sets() / "kept.shortcut", older);
  fs::create_directories(Sets() / "kept.shortcut.previous");
  WriteBytes(Sets() / "swapped.shortcut", older);
  WriteBytes(Sets() / "swapped.shortcut.previous", "KEYFOLD-SHORTCUTS 1\nE\tMove\nEND 1\n");
  fs::create_directories(Sets() / "swapped.shortcut.swap");
  const std::string inTheWay = std::make_error_code(std::errc::is_a_directory).message();
  const Result result = Run("type kept\nok\nyes\n" + Pick(SUBID_SAVE_AS) + "menu\n" + Pick(SUBID_FIRST_SAVED + 1) +
                            "menu\nyes\nexpect failed\n" + Pick(SUBID_RESTORE_PREVIOUS));
  EXPECT_EQ(result.status, 5) << Dump(result);
  EXPECT_TRUE(result.Says("host: cannot keep the previous version of shortcuts/kept.shortcut in "
                          "shortcuts/kept.shortcut.previous: " + inTheWay))
      << Dump(result);
  EXPECT_TRUE(result.Says("host: cannot swap shortcuts/swapped.shortcut and its previous version: cannot copy it to "
                          "shortcuts/swapped.shortcut.swap: " + inTheWay + "; both are as they were"))
      << Dump(result);
  EXPECT_TRUE(result.Says("keyfold-host: 2 copies could not be written")) << Dump(result);
  EXPECT_FALSE(result.Mentions("host: saved 42 bindings to shortcuts/kept.shortcut")) << Dump(result);
  EXPECT_EQ(ReadBytes(Sets() / "kept.shortcut"), older);
  EXPECT_EQ(ReadBytes(Sets() / "swapped.shortcut"), older);
  EXPECT_EQ(ReadBytes(Sets() / "swapped.shortcut.previous"), "KEYFOLD-SHORTCUTS 1\nE\tMove\nEND 1\n");
}

TEST_F(KeyfoldHostSession, FileSelectorLoadsAnyFileAndKeepsTheMark) {
  const fs::path elsewhere = root_ / "elsewhere.shortcut";
  WriteBytes(elsewhere, "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n");
  const Result result = Run(
      "choose " + elsewhere.string() + "\n" + Pick(SUBID_LOAD_FILE) + "menu\ntable\n"
      "choose-cancel\n" + Pick(SUBID_LOAD_FILE));
  ASSERT_EQ(result.status, 0) << Dump(result);
  EXPECT_TRUE(result.Says("file selector: " + Str(IDS_SELECT_FILE_TITLE) + " -> " + elsewhere.string()));
  EXPECT_EQ(result.Traced({"shortcut.LoadSet(" + Path(elsewhere) + kReplacing}).size(), 1u);
  EXPECT_EQ(result.Table(), (std::vector<std::string>{"E\tScale"}));
  EXPECT_EQ(result.Menu(), FreshMenu());
  EXPECT_TRUE(result.Says("file selector: " + Str(IDS_SELECT_FILE_TITLE) + " -> cancelled"));
  EXPECT_TRUE(result.Says("picked " + Number(SUBID_LOAD_FILE) + " (not in the last menu shown): done"));
  EXPECT_TRUE(result.Says("picked " + Number(SUBID_LOAD_FILE) + " \"" + Str(IDS_LOAD_FROM_FILE) + "\": done"));
  EXPECT_FALSE(result.Mentions("message:"));
}

TEST_F(KeyfoldHostSession, StoredStartupSetIsReloadedAtEveryStart) {
  const std::string script =
      "bind F5 Knife\nyes\n" + Pick(SUBID_STORE_STARTUP) +
      "bind F5 Bevel\nrestart\ntable\n";
  const Result first = Run(script);
  ASSERT_EQ(first.status, 0) << Dump(first);
  EXPECT_TRUE(first.Says("question: " + Str(IDS_ASK_OVERWRITE_STARTUP) + " -> yes"));
  ShortcutTable stored = ShortcutTable::Factory();
  stored.Bind("F5", "Knife");
  EXPECT_EQ(SetIn(Sets() / "startup.shortcut"), stored.Bindings());
  // restart: the plug-in is unloaded with nothing kept and loads the set again.
  EXPECT_EQ(first.Count(kGivenBack), 2) << Dump(first);
  EXPECT_EQ(first.Table(), TableLines(stored.Bindings()));

  const Result next = Run("no\n" + Pick(SUBID_STORE_STARTUP) + "table\n");
  ASSERT_EQ(next.status, 0) << Dump(next);
  const std::string startup = Path(Sets() / "startup.shortcut");
  const auto load = next.Traced({"shortcut.LoadSet(" + startup + kReplacing});
  ASSERT_EQ(load.size(), 1u) << Dump(next);
  const auto update = std::find_if(next.trace.begin(), next.trace.end(), [](const std::string& line) {
    return line.find("shortcut.PostUpdate(0)") != std::string::npos;
  });
  ASSERT_NE(update, next.trace.end());
  EXPECT_GT(update - next.trace.begin(), std::find(next.trace.begin(), next.trace.end(), load[0]) - next.trace.begin());
  EXPECT_EQ(next.Table(), TableLines(stored.Bindings()));
  EXPECT_TRUE(next.Traced({"shortcut.SaveSet"}).empty());
  EXPECT_EQ(SetIn(Sets() / "startup.shortcut"), stored.Bindings());
}

TEST_F(KeyfoldHostSession, BrokenSetFilesAreRefusedAndTheTableKept) {
  ASSERT_EQ(Run("").status, 0);
  WriteBytes(Sets() / "cut.shortcut", "KEYFOLD-SHORTCUTS 1\nE\tMove\nR\tRot");
  WriteBytes(Sets() / "empty.shortcut", "");
  WriteBytes(Sets() / "foreign.shortcut", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  const fs::path photo = root_ / "photo.tif";
  fs::copy_file(plugin_ / "res" / "icon.tif", photo);

  const Result result = Run(
      "menu\nexpect failed\n" + Pick(SUBID_FIRST_SAVED) + "expect failed\n" + Pick(SUBID_FIRST_SAVED + 1) +
      "expect failed\n" + Pick(SUBID_FIRST_SAVED + 2) + "choose " + photo.string() + "\nexpect failed\n" +
      Pick(SUBID_LOAD_FILE) + "menu\ntable\n");
  ASSERT_EQ(result.status, 0) << Dump(result);
  const struct {
    int id;
    std::string name;
  } refused[] = {{SUBID_FIRST_SAVED, "cut"},
                 {SUBID_FIRST_SAVED + 1, "empty"},
                 {SUBID_FIRST_SAVED + 2, "foreign"},
                 {SUBID_LOAD_FILE, Str(IDS_LOAD_FROM_FILE)}};
  for (const auto& set : refused) {
    EXPECT_TRUE(result.Says("picked " + std::to_string(set.id) + " \"" + set.name +
                            "\": failed (the plug-in answered FALSE)"))
        << set.name << "\n" << Dump(result);
  }
  EXPECT_EQ(result.Count("message: " + Str(IDS_ERROR)), 4);
  for (const std::string& reason :
       std::vector<std::string>{"shortcuts/cut.shortcut: line 3: the file ends inside this line", "shortcuts/empty.shortcut: the file is empty",
        "shortcuts/foreign.shortcut: line 1: no KEYFOLD-SHORTCUTS header",
        photo.string() + ": line 1: no KEYFOLD-SHORTCUTS header"}) {
    const int said = result.Find({"host: cannot load " + reason});
    ASSERT_GE(said, 0) << reason << "\n" << Dump(result);
    EXPECT_EQ(result.transcript.at(std::size_t(said) + 1), "message: " + Str(IDS_ERROR)) << Dump(result);
  }
  EXPECT_FALSE(result.Mentions("the host's shortcut table changed"));
  EXPECT_EQ(result.Table(), TableLines(ShortcutTable::Factory().Bindings()));
  EXPECT_EQ(result.Menu()[3], Entry('x', SUBID_FIRST_SAVED + 2, "foreign"));
  EXPECT_TRUE(result.Says(kGivenBack));
}

// A script written on Windows, with CR LF line ends, runs as the same
// script with LF alone, from a file and piped to the prompt: no CR reaches
// a command, an answer or a name.
TEST_F(KeyfoldHostSession, ScriptWithCrLfLineEndsRunsEveryLine) {
  const std::string script = "menu\r\nbind Ctrl+K Knife\r\nexpect binding Ctrl+K Knife\r\n" + Pick(SUBID_SAVE_AS) +
                             "type Rig v1\r\nok\r\n# a comment\r\n\r\nexpect mark Rig v1\r\n";
  for (const bool atThePrompt : {false, true}) {
    SCOPED_TRACE(atThePrompt ? "at the prompt" : "a script file");
    fs::remove_all(user_);
    const Result result = atThePrompt ? RunAtPrompt(script) : Run(script);
    EXPECT_EQ(result.status, 0) << Dump(result);
    EXPECT_TRUE(result.Says("expect: Ctrl+K bound to \"Knife\", as expected")) << Dump(result);
    EXPECT_EQ(result.Counted("as expected"), 2) << Dump(result);
    EXPECT_TRUE(fs::exists(Sets() / "Rig v1.shortcut")) << Dump(result);
    EXPECT_FALSE(result.Mentions("\\x0d")) << Dump(result);
  }
}

TEST_F(KeyfoldHostSession, ScriptErrorsStopTheScriptAndTheExitStatusSaysSo) {
  const struct {
    std::string script;
    std::string said;
    int line;  // where the script stops; 0: at its end, which says no line
  } cases[] = {
      {Pick(SUBID_SAVE_AS) + "menu\n",
       "error: the dialog \"Save Shortcut Set\" is open: answer it with type TEXT, ok or cancel, not \"menu\"", 2},
      {Pick(SUBID_SAVE_AS) + "type x\n\nyes\nok\n",
       "error: the dialog \"Save Shortcut Set\" is open: answer it with type TEXT, ok or cancel, not \"yes\"", 4},
      {Pick(SUBID_SAVE_AS) + "# no answer\n",
       "error: the dialog \"Save Shortcut Set\" found no answer: the script ends before one", 2},
      {Pick(SUBID_STORE_STARTUP) + "menu\n", "is open: answer it with yes or no, not \"menu\"", 2},
      {Pick(SUBID_LOAD_FILE) + "menu\n",
       "is open: answer it with choose PATH or choose-cancel, not \"menu\"", 2},
      {"yes\n", "error: 1 queued answer was never asked for", 0},
      {"frobnicate\nmenu\n", "error: unknown command \"frobnicate\"; type help for the commands", 1},
      {"pick one\nmenu\n", "error: pick needs an entry id, e.g. pick " + Number(SUBID_SAVE_AS), 1},
      // Past an id's range is no id either, not some other entry.
      {"pick 99999999999\nmenu\n", "error: pick needs an entry id, e.g. pick " + Number(SUBID_SAVE_AS), 1},
      {"bind Ctrl+ Move\nmenu\n", "error: \"Ctrl+\" is not a key chord (e.g. Ctrl+Shift+S, F5, Delete)", 1},
      {"bind Ctrl+R Fly\nmenu\n", "error: the host has no command \"Fly\"; type commands to list them", 1},
  };
  for (const auto& c : cases) {
    fs::remove_all(user_);
    const Result result = Run(c.script);
    EXPECT_EQ(result.status, 1) << c.script << Dump(result);
    EXPECT_TRUE(result.Mentions(c.said)) << c.script << Dump(result);
    if (c.line != 0) {
      EXPECT_TRUE(result.Says("keyfold-host: line " + std::to_string(c.line) + ": the script stops here"))
          << c.script << Dump(result);
    }
    // The script stopped before its next command, and the plug-in, answered
    // as a cancelling user, wrote nothing.
    EXPECT_TRUE(result.Menu().empty()) << c.script;
    EXPECT_EQ(SetFiles(), (std::vector<std::string>{"standard.shortcut", "startup.shortcut"})) << c.script;
    EXPECT_EQ(SetIn(Sets() / "startup.shortcut"), ShortcutTable::Factory().Bindings());
    EXPECT_TRUE(result.Says(kGivenBack)) << c.script;
  }
}

// A line one byte past the longest the host takes is refused with its
// length: a script stops there, the prompt goes on with the next line. A
// line of the longest length is taken.
TEST_F(KeyfoldHostSession, LinesLongerThanTheHostTakesAreRefused) {
  const std::size_t most = keyfold_host::kMaxInputLineBytes;
  const std::string longest = "# " + std::string(most - 2, 'x') + "\n";
  const std::string tooLong = "# " + std::string(most - 1, 'x') + "\n";
  const std::string refusal = "error: the line is " + std::to_string(most + 1) +
                              " bytes long; the host takes lines of at most " + std::to_string(most) +
                              " bytes, so it was dropped";
  const Result taken = Run("menu\n" + longest + "menu\n");
  EXPECT_EQ(taken.status, 0) << Dump(taken);
  EXPECT_EQ(taken.Menu(), FreshMenu()) << Dump(taken);

  const Result script = Run("menu\n" + tooLong + "menu\n");
  EXPECT_EQ(script.status, 1) << Dump(script);
  EXPECT_TRUE(script.Says(refusal)) << Dump(script);
  EXPECT_TRUE(script.Says("keyfold-host: line 2: the script stops here")) << Dump(script);

  const Result prompt = RunAtPrompt(tooLong + "menu\n");
  EXPECT_EQ(prompt.status, 0) << Dump(prompt);
  EXPECT_TRUE(prompt.Says(refusal)) << Dump(prompt);
  EXPECT_EQ(prompt.Counted("Shortcuts >"), 1) << Dump(prompt);
}

TEST_F(KeyfoldHostSession, EndOfInputAtThePromptCancelsAnOpenDialog) {
  // An empty name is refused and keeps the dialog open; then the terminal
  // closes. The host leaves the dialog as a user would, through Cancel.
  const Result result = RunAtPrompt(Pick(SUBID_SAVE_AS) + "ok\n");
  EXPECT_EQ(result.status, 0) << Dump(result);
  EXPECT_EQ(result.Count("dialog: press Cancel"), 1) << Dump(result);
  EXPECT_FALSE(result.Mentions("problem:")) << Dump(result);
  EXPECT_TRUE(result.Says(kGivenBack)) << Dump(result);
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{"standard.shortcut", "startup.shortcut"}));
}

TEST_F(KeyfoldHostSession, TextThatIsNotUtf8NeverReachesTheDialogsField) {
  // At the dialog's own prompt the person is told and asked again; the
  // plug-in sees only the name typed next.
  const Result result = RunAtPrompt(Pick(SUBID_SAVE_AS) + "R\xE9sum\xE9\ntype R\xC3\xA9sum\xC3\xA9\nok\n");
  EXPECT_EQ(result.status, 0) << Dump(result);
  EXPECT_EQ(result.Counted("error: the text is not UTF-8 (byte 0xE9 at byte 2); a dialog's field takes UTF-8 only"), 1)
      << Dump(result);
  EXPECT_FALSE(result.Mentions("dialog: type \"R\\xe9")) << Dump(result);
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{"R\xC3\xA9sum\xC3\xA9.shortcut", "standard.shortcut",
                                                  "startup.shortcut"}));
}

TEST_F(KeyfoldHostSession, ALanguagesRefusedTableIsToldAndShownInEnglish) {
  plugin_ = CopyOfPlugin();
  WriteBytes(plugin_ / "res" / "strings_de" / "strings.str",
             std::to_string(IDS_COMMAND_NAME) + " \"Tastaturk\xFCrzel\"\n");
  const Result result = Run("menu\n", {"--language", "de"});
  EXPECT_EQ(result.status, 0) << Dump(result);
  EXPECT_TRUE(result.Has({"keyfold-host: ", "strings_de/strings.str: line 1: not UTF-8 text (byte 0xFC)",
                          "; the file is refused, as if missing"}))
      << Dump(result);
  EXPECT_TRUE(result.Mentions("their English texts are shown")) << Dump(result);
  EXPECT_EQ(result.Menu()[0], Entry('x', SUBID_STARTUP, Str(IDS_STARTUP_SET))) << Dump(result);
}

TEST_F(KeyfoldHostSession, UnusableCommandLineLeavesNoUserFolderBehind) {
  const Result result = Invoke({"--script", (root_ / "no-such-script").string()}, "menu\n");
  EXPECT_EQ(result.status, 2) << Dump(result);
  EXPECT_TRUE(result.Mentions("cannot read the script")) << Dump(result);
  EXPECT_FALSE(fs::exists(user_)) << Dump(result);
}

TEST_F(KeyfoldHostSession, DialogWithoutLayoutIsReportedAndSavesNothing) {
  plugin_ = CopyOfPlugin();
  fs::remove(plugin_ / "res" / "dialogs.dlg");
  const Result result = Run(Pick(SUBID_SAVE_AS) + "menu\n");
  EXPECT_EQ(result.status, 0) << Dump(result);
  EXPECT_TRUE(result.Says("dialog: not shown (its layout could not be built)")) << Dump(result);
  EXPECT_TRUE(result.Says("picked " + Number(SUBID_SAVE_AS) + " (not in the last menu shown): done")) << Dump(result);
  EXPECT_EQ(result.Menu(), FreshMenu());
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{"standard.shortcut", "startup.shortcut"}));
}

TEST_F(KeyfoldHostSession, RefusedStartIsExplained) {
  const struct {
    const char* name;
    std::function<void(KeyfoldHostSession&, std::vector<std::string>&)> spoil;
    std::string reason;
  } cases[] = {
      {"no standard set",
       [](KeyfoldHostSession& t, std::vector<std::string>&) {
         WriteBytes(t.user_ / "prefs" / "shortcuttable.res", ReadBytes(t.plugin_ / "res" / "strings_us" / "strings.str"));
       },
       "has no standard set"},
      {"the standard set a link to nothing",
       [](KeyfoldHostSession& t, std::vector<std::string>&) {
         fs::create_directories(t.Sets());
         fs::create_symlink(t.root_ / "gone.shortcut", t.Sets() / "standard.shortcut");
       },
       "standard.shortcut is a link to nothing; the plug-in needs the file and never creates it"},
      {"old interface",
       [](KeyfoldHostSession&, std::vector<std::string>& extra) {
         extra = {"--interface-version", Number(KF_INTERFACE_VERSION - 1)};
       },
       "the plug-in refused the host's interface (version " + Number(KF_INTERFACE_VERSION - 1) + "; it needs " +
           Number(KF_INTERFACE_VERSION) + " or later)"},
      {"no icon",
       [](KeyfoldHostSession& t, std::vector<std::string>&) {
         const fs::path copy = t.CopyOfPlugin();
         fs::remove(copy / "res" / "icon.tif");
         t.plugin_ = copy;
       },
       "icon.tif cannot be used: no such file"},
      {"corrupt icon",
       [](KeyfoldHostSession& t, std::vector<std::string>&) {
         const fs::path copy = t.CopyOfPlugin();
         const std::string icon = ReadBytes(copy / "res" / "icon.tif");
         WriteBytes(copy / "res" / "icon.tif", icon.substr(0, icon.size() / 2));
         t.plugin_ = copy;
       },
       "icon.tif cannot be used"},
      {"no strings",
       [](KeyfoldHostSession& t, std::vector<std::string>&) {
         const fs::path copy = t.CopyOfPlugin();
         fs::remove(copy / "res" / "strings_us" / "strings.str");
         t.plugin_ = copy;
       },
       "strings_us/strings.str: No such file or directory), so the command has no name"},
      {"malformed strings",
       [](KeyfoldHostSession& t, std::vector<std::string>&) {
         const fs::path copy = t.CopyOfPlugin();
         WriteBytes(copy / "res" / "strings_us" / "strings.str", "10000 \"Shortcuts\"\n10001 Start-up\n");
         t.plugin_ = copy;
       },
       "strings_us/strings.str: line 2: expected <id> \"<text>\"), so the command has no name"},
      {"no library",
       [](KeyfoldHostSession& t, std::vector<std::string>&) {
         fs::create_directories(t.root_ / "empty");
         t.plugin_ = t.root_ / "empty";
       },
       "there is no plug-in library at"},
      {"a library that is no plug-in",
       [](KeyfoldHostSession& t, std::vector<std::string>&) {
         // Any shared library without the entry point; the write wrapper
         // built for these tests is one.
         const fs::path copy = t.CopyOfPlugin();
         for (const auto& entry : fs::directory_iterator(copy)) {
           if (entry.path().stem() == "Keyfold") fs::copy_file(KEYFOLD_FULL_DISK, entry.path(), fs::copy_options::overwrite_existing);
         }
         t.plugin_ = copy;
       },
       "the library cannot be loaded: it exports no function c4d_main"},
  };
  for (const auto& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    plugin_ = KEYFOLD_PLUGIN_DIR;
    std::vector<std::string> extra;
    c.spoil(*this, extra);
    const std::string prefsBefore =
        fs::exists(user_ / "prefs") ? ReadBytes(user_ / "prefs" / "shortcuttable.res") : "";
    const Result result = Run("menu\n", extra);
    EXPECT_EQ(result.status, 3) << c.name << Dump(result);
    EXPECT_TRUE(result.Mentions(c.reason)) << c.name << Dump(result);
    EXPECT_TRUE(result.Menu().empty()) << c.name;
    if (!prefsBefore.empty()) {
      EXPECT_FALSE(fs::exists(Sets())) << c.name << ": a used user folder is never seeded";
      EXPECT_EQ(ReadBytes(user_ / "prefs" / "shortcuttable.res"), prefsBefore);
    }
  }
}

TEST_F(KeyfoldHostSession, WhatThePluginKeepsIsReportedAndFailsTheRun) {
  plugin_ = KEYFOLD_LEAKY_PLUGIN_DIR;
  const Result result = Run("menu\n");
  EXPECT_EQ(result.status, 4) << Dump(result);
  EXPECT_TRUE(result.Mentions("keyfold-host: leak: memory: 1 block")) << Dump(result);
  EXPECT_TRUE(result.Mentions("(24 bytes)")) << Dump(result);
  EXPECT_TRUE(result.Mentions("keyfold-host: leak: path: 1 value")) << Dump(result);
  EXPECT_FALSE(result.Says(kGivenBack));
}

// ---- the prompt: nothing acts on an answer not given to that question ------

// One order for a session: a script is what a person types at the prompt,
// each answer after what asks for it. A script may still queue its answers
// ahead, or mix the two, and skips blank lines and comments before an
// answer as anywhere; every way comes to the same session.
TEST_F(KeyfoldHostSession, AScriptAnswersAfterTheAskAsAtThePromptOrQueuesAhead) {
  const fs::path chosen = root_ / "chosen.shortcut";
  WriteBytes(chosen, "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n");
  const std::string choose = "choose " + chosen.string() + "\n";
  const std::string after = Pick(SUBID_SAVE_AS) + "type Rig v1.2\nok\nbind E Rotate\n" + Pick(SUBID_SAVE_AS) +
                            "type Rig v1.2\nok\nyes\n" + Pick(SUBID_STORE_STARTUP) +
                            "no\nrestore-standard\n\nno\n" + Pick(SUBID_LOAD_FILE) + choose;
  const std::string ahead = "type Rig v1.2\nok\n" + Pick(SUBID_SAVE_AS) + "bind E Rotate\ntype Rig v1.2\nok\nyes\n" +
                            Pick(SUBID_SAVE_AS) + "no\n" + Pick(SUBID_STORE_STARTUP) + "no\nrestore-standard\n" +
                            choose + Pick(SUBID_LOAD_FILE);
  const std::string mixed = "type Rig v1.2\n" + Pick(SUBID_SAVE_AS) + "ok\nbind E Rotate\ntype Rig v1.2\nok\n" +
                            Pick(SUBID_SAVE_AS) + "# the overwrite question\n\nyes\n" + Pick(SUBID_STORE_STARTUP) +
                            "no\nno\nrestore-standard\n" +
                            Pick(SUBID_LOAD_FILE) + choose;
  // What the host did and was asked, which is the same whichever the order.
  const auto told = [](const Result& result) {
    std::vector<std::string> lines;
    for (const std::string& line : result.transcript) {
      if (line.rfind("host: ", 0) == 0 || line.rfind("picked ", 0) == 0 || line.find(" -> ") != std::string::npos ||
          line.rfind("restore-standard: ", 0) == 0) {
        lines.push_back(line);
      }
    }
    return lines;
  };
  std::vector<std::string> first;
  ShortcutTable rebound = ShortcutTable::Factory();
  rebound.Bind("E", "Rotate");
  const struct {
    const char* name;
    std::string typed;
    bool atThePrompt;
  } cases[] = {{"answers after, at the prompt", after, true},
               {"answers after, in a script", after, false},
               {"answers ahead, in a script", ahead, false},
               {"mixed, in a script", mixed, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(user_);
    const Result result = c.atThePrompt ? RunAtPrompt(c.typed) : Run(c.typed);
    EXPECT_EQ(result.status, 0) << Dump(result);
    EXPECT_FALSE(result.Mentions("error:")) << Dump(result);
    EXPECT_EQ(SetIn(Sets() / "Rig v1.2.shortcut"), rebound.Bindings());
    EXPECT_EQ(SetIn(Sets() / "startup.shortcut"), ShortcutTable::Factory().Bindings());
    EXPECT_TRUE(result.Says("host: loaded 1 binding from " + chosen.string())) << Dump(result);
    if (first.empty()) first = told(result);
    EXPECT_EQ(told(result), first) << Dump(result);
  }
  EXPECT_EQ(first.size(), 16u) << ::testing::PrintToString(first);
}

TEST_F(KeyfoldHostSession, StrayAnswersAtThePromptAreRefusedAndNeverUsed) {
  const fs::path other = root_ / "other.shortcut";
  WriteBytes(other, "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n");
  // Each stray answer is typed at the prompt, then the pick that would have
  // used it; the input ends there, so the plug-in's ask finds no person.
  const struct {
    std::string stray;
    int32_t pick;
    std::string refusal;
  } cases[] = {
      {"yes\n", SUBID_STORE_STARTUP, "error: no question is open, so \"yes\" was dropped"},
      {"type evil\nok\n", SUBID_SAVE_AS, "error: no dialog is open, so \"ok\" was dropped"},
      {"choose " + other.string() + "\n", SUBID_LOAD_FILE,
       "error: no file selector is open, so \"choose " + other.string() + "\" was dropped"},
  };
  for (const auto& c : cases) {
    fs::remove_all(user_);
    const Result result = RunAtPrompt("bind F5 Knife\n" + c.stray + Pick(c.pick));
    EXPECT_EQ(result.status, 0) << Dump(result);
    EXPECT_TRUE(result.Mentions(c.refusal)) << c.stray << Dump(result);
    EXPECT_FALSE(result.Mentions("queued")) << Dump(result);
    // Asked with no person to answer: backed out, nothing written or loaded.
    EXPECT_FALSE(result.Mentions("-> yes")) << Dump(result);
    EXPECT_EQ(SetFiles(), (std::vector<std::string>{"standard.shortcut", "startup.shortcut"})) << c.stray;
    EXPECT_EQ(SetIn(Sets() / "startup.shortcut"), ShortcutTable::Factory().Bindings()) << c.stray;
    EXPECT_FALSE(result.Mentions("loaded 1 binding")) << Dump(result);
  }

  // Answered when asked, the same answer counts, once, for that question.
  fs::remove_all(user_);
  const Result asked = RunAtPrompt("bind F5 Knife\nyes\n" + Pick(SUBID_STORE_STARTUP) + "yes\n" +
                                   Pick(SUBID_STORE_STARTUP));
  EXPECT_EQ(asked.Counted("question: " + Str(IDS_ASK_OVERWRITE_STARTUP) + " -> yes"), 1) << Dump(asked);
  EXPECT_TRUE(asked.Mentions("question: " + Str(IDS_ASK_OVERWRITE_STARTUP) + " -> no")) << Dump(asked);
  ShortcutTable stored = ShortcutTable::Factory();
  stored.Bind("F5", "Knife");
  EXPECT_EQ(SetIn(Sets() / "startup.shortcut"), stored.Bindings());
}

// At the prompt of a German session the dialog's buttons are pressed by
// their German captions, full-width letters too, and questions answered
// with ja and nein; none of them is typed as a name.
TEST_F(KeyfoldHostSession, AnswersInTheSessionsLanguageAsShown) {
  const auto loaded = hostkit::LoadPluginResources(plugin_, "de");
  ASSERT_TRUE(loaded.resources.has_value());
  const auto& german = loaded.resources->strings;
  std::string cancel;
  for (const hostkit::DialogLayout& layout : loaded.resources->dialogs) {
    for (const hostkit::DialogElement& element : layout.elements) {
      if (element.kind == hostkit::DialogElement::Kind::kButton && element.id == KF_COMMAND_CANCEL) {
        cancel = element.label;
      }
    }
  }
  ASSERT_NE(cancel, "");
  ASSERT_NE(cancel, "Cancel");
  const Result result = Invoke({"--language", "de"}, Pick(SUBID_SAVE_AS) + cancel + "\n" +  // pressed, not typed
                                                         Pick(SUBID_SAVE_AS) + "mine\nｏｋ\n" +      // saved
                                                         Pick(SUBID_SAVE_AS) + "mine\nOK\nnein\n" + cancel + "\n" +
                                                         Pick(SUBID_STORE_STARTUP) + "Ja\n");
  EXPECT_EQ(result.status, 0) << Dump(result);
  EXPECT_EQ(result.Counted("dialog: press " + cancel), 2) << Dump(result);
  EXPECT_FALSE(result.Mentions("dialog: type " + hostkit::Quoted(cancel))) << Dump(result);
  EXPECT_FALSE(result.Mentions("dialog: type \"ｏｋ\"")) << Dump(result);
  EXPECT_TRUE(result.Says("question: " + german.at(IDS_ASK_OVERWRITE) + " -> no")) << Dump(result);
  EXPECT_TRUE(result.Says("question: " + german.at(IDS_ASK_OVERWRITE_STARTUP) + " -> yes")) << Dump(result);
  EXPECT_FALSE(result.Mentions("Please answer")) << Dump(result);
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{"mine.shortcut", "standard.shortcut", "startup.shortcut",
                                                  "startup.shortcut.previous"}));
}

// The plug-in's ids of the saved sets follow its last build of the
// sub-menu. Saving "Alpha" and then checking the mark builds the menu again
// with Alpha before Beta: the number shown for Beta is refused, not taken
// for Alpha, and a pick by id is named as that build names it.
TEST_F(KeyfoldHostSession, ANumberPicksTheEntryItShowedOrIsRefused) {
  ASSERT_EQ(Run("").status, 0);
  WriteBytes(Sets() / "Beta.shortcut", "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n");
  const std::string save = Pick(SUBID_SAVE_AS) + "Alpha\nok\n";
  const struct {
    std::string typed;  // after a menu shown with Beta second
    std::string said;
    std::string loaded;  // the set loaded last, or empty for none
  } cases[] = {
      {save + "expect mark Alpha\n2\n",
       "error: the sub-menu has changed since it was shown, so 2 may no longer pick \"Beta\"; type menu to see it again",
       ""},
      {save + "expect mark Alpha\nmenu\n2\n", "picked 2000 \"Alpha\": done", "Alpha"},
      {save + "expect mark Alpha\npick 2001\n", "picked 2001 \"Beta\": done", "Beta"},
      // Built again, but as it was shown: the number holds.
      {"expect mark " + Str(IDS_STARTUP_SET) + "\n2\n", "picked 2000 \"Beta\": done", "Beta"},
  };
  // Numbered from 1, separators aside, and a number picks the entry it
  // stands before.
  const Result shown = RunAtPrompt("menu\n1\n6\n");
  const std::string check = "\xE2\x9C\x93 ";
  EXPECT_TRUE(shown.Says("   1  " + check + Str(IDS_STARTUP_SET) + "   [" + Number(SUBID_STARTUP) + "]")) << Dump(shown);
  EXPECT_TRUE(shown.Says("   2    Beta   [" + Number(SUBID_FIRST_SAVED) + "]")) << Dump(shown);
  EXPECT_TRUE(shown.Says("   6    " + Str(IDS_STORE_STARTUP) + "   [" + Number(SUBID_STORE_STARTUP) + "]"))
      << Dump(shown);
  EXPECT_TRUE(shown.Says("picked " + Number(SUBID_STARTUP) + " \"" + Str(IDS_STARTUP_SET) + "\": done")) << Dump(shown);
  EXPECT_TRUE(shown.Mentions("picked " + Number(SUBID_STORE_STARTUP) + " ")) << Dump(shown);
  for (const auto& c : cases) {
    fs::remove(Sets() / "Alpha.shortcut");
    const Result result = RunAtPrompt("menu\n" + c.typed);
    EXPECT_TRUE(result.Says(c.said)) << c.typed << Dump(result);
    const int loaded = result.Find({"host: loaded"}, result.Find({"expect:"}));
    if (c.loaded.empty()) {
      EXPECT_LT(loaded, 0) << c.typed << Dump(result);
    } else {
      ASSERT_GE(loaded, 0) << c.typed << Dump(result);
      EXPECT_EQ(result.transcript[std::size_t(loaded)], "host: loaded " + std::string(c.loaded == "Beta" ? "1 binding" : "42 bindings") +
                                                           " from shortcuts/" + c.loaded + ".shortcut")
          << c.typed << Dump(result);
    }
  }
}

TEST_F(KeyfoldHostSession, WalkthroughGreetsTheFirstLaunchAtThePromptAndComesWithHelp) {
  const Result prompt = RunAtPrompt("");
  const int welcome = prompt.Find({"Welcome to keyfold-host"});
  ASSERT_GE(welcome, 0) << Dump(prompt);
  for (const char* word : {"menu", "pick", "type", "show", "help", "quit"}) {
    bool told = false;
    for (int line = welcome; line < welcome + 5; ++line) {
      told = told || prompt.transcript.at(std::size_t(line)).find(word) != std::string::npos;
    }
    EXPECT_TRUE(told) << word << Dump(prompt);
  }
  EXPECT_TRUE(prompt.Mentions("pick " + Number(SUBID_RESTORE_PREVIOUS) + " (restore the previous version)"))
      << Dump(prompt);
  EXPECT_FALSE(Run("").Mentions("Welcome"));
  // Not at later launches, but with help.
  EXPECT_FALSE(RunAtPrompt("").Mentions("Welcome"));
  EXPECT_TRUE(RunAtPrompt("help\n").Mentions("Welcome"));
}

// At the dialog's prompt `type` types the rest of the line after its one
// blank, blanks kept and possibly nothing; a line that only starts with
// the word is a name like any other.
TEST_F(KeyfoldHostSession, TypeAtTheDialogTypesTheRestOfTheLine) {
  const struct {
    std::string typed;
    std::string field;
  } cases[] = {
      {"type ", ""}, {"type", ""}, {"  type\t", ""}, {"type  blank first", " blank first"}, {"type ok", "ok"}, {"typed", "typed"},
  };
  for (const auto& c : cases) {
    fs::remove_all(user_);
    const Result result = RunAtPrompt(Pick(SUBID_SAVE_AS) + c.typed + "\nshow\ncancel\n");
    EXPECT_TRUE(result.Says("dialog: type " + hostkit::Quoted(c.field))) << c.typed << Dump(result);
    EXPECT_TRUE(result.Says("|  [" + c.field + "]")) << c.typed << Dump(result);
    EXPECT_EQ(SetFiles(), (std::vector<std::string>{"standard.shortcut", "startup.shortcut"})) << c.typed;
  }
}

TEST_F(KeyfoldHostSession, RefusedOkIsSaidAndTheDialogShownAgain) {
  const std::string refused = "dialog: OK refused; the dialog stays open";
  // At the prompt: a refused name, then one that is saved.
  const Result prompt = RunAtPrompt(Pick(SUBID_SAVE_AS) + "CON\nok\nmine\nok\n");
  EXPECT_EQ(prompt.status, 0) << Dump(prompt);
  const int said = prompt.Find({refused});
  ASSERT_GE(said, 0) << Dump(prompt);
  EXPECT_EQ(prompt.Count(refused), 1) << Dump(prompt);
  // The dialog again, with the refused name still in its field.
  EXPECT_EQ(prompt.transcript.at(std::size_t(said) + 1), "+-- Save Shortcut Set") << Dump(prompt);
  EXPECT_TRUE(prompt.Says("|  [CON]")) << Dump(prompt);
  EXPECT_EQ(SetIn(Sets() / "mine.shortcut"), ShortcutTable::Factory().Bindings());

  // In a script: refused by name, and refused after the overwrite question
  // was answered no; an OK that closes the dialog is not followed by it.
  const Result script = Run("type CON\nok\ncancel\n" + Pick(SUBID_SAVE_AS) +
                            "type mine\nok\nno\ncancel\n" + Pick(SUBID_SAVE_AS) +
                            "type other\nok\n" + Pick(SUBID_SAVE_AS));
  EXPECT_EQ(script.status, 0) << Dump(script);
  EXPECT_EQ(script.Count(refused), 2) << Dump(script);
  const int no = script.Find({"question: " + Str(IDS_ASK_OVERWRITE) + " -> no"});
  ASSERT_GE(no, 0) << Dump(script);
  EXPECT_EQ(script.transcript.at(std::size_t(no) + 1), refused) << Dump(script);
  EXPECT_FALSE(script.Mentions("+--")) << "a script shows no dialog box\n" << Dump(script);
}

// ---- what the host read and wrote ------------------------------------------

TEST_F(KeyfoldHostSession, LoadsAndSavesSayWhatWasReadOrWritten) {
  ASSERT_EQ(Run("").status, 0);
  WriteBytes(Sets() / "alpha.shortcut", "KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n");
  WriteBytes(Sets() / "cut.shortcut", "KEYFOLD-SHORTCUTS 1\nE\tMove\nR\tRot");
  fs::create_directories(Sets() / "locked.shortcut");
  const fs::path missing = root_ / "missing.shortcut";
  const Result result = Run(
      "bind Ctrl+K Knife\ntype Rig v1.2\nok\n" + Pick(SUBID_SAVE_AS) + "menu\n" +
      Pick(SUBID_FIRST_SAVED) +      // alpha, before cut and Rig v1.2
      "expect failed\n" + Pick(SUBID_FIRST_SAVED + 1) +  // cut
      "choose " + missing.string() + "\nexpect failed\n" + Pick(SUBID_LOAD_FILE) +
      "type locked\nok\nexpect failed\n" + Pick(SUBID_SAVE_AS));
  // The save the host could not write makes the session end with 5.
  EXPECT_EQ(result.status, 5) << Dump(result);
  EXPECT_TRUE(result.Says("keyfold-host: 1 save could not be written")) << Dump(result);
  EXPECT_TRUE(result.Says("host: saved 43 bindings to shortcuts/Rig v1.2.shortcut")) << Dump(result);
  EXPECT_TRUE(result.Says("host: loaded 1 binding from shortcuts/alpha.shortcut")) << Dump(result);
  // A refusal is told before the plug-in's message about it.
  const int cut = result.Find({"host: cannot load shortcuts/cut.shortcut: line 3:", "no END line"});
  ASSERT_GE(cut, 0) << Dump(result);
  EXPECT_EQ(result.transcript.at(std::size_t(cut) + 1), "message: " + Str(IDS_ERROR)) << Dump(result);
  // A file the host cannot read or write gets the system's reason.
  EXPECT_TRUE(result.Says("host: cannot load " + missing.string() + ": " +
                          std::make_error_code(std::errc::no_such_file_or_directory).message()))
      << Dump(result);
  EXPECT_TRUE(result.Says("host: cannot save shortcuts/locked.shortcut: " +
                          std::make_error_code(std::errc::is_a_directory).message()))
      << Dump(result);
  // The start-up set, loaded at launch, is told too.
  EXPECT_TRUE(result.Says("host: loaded 42 bindings from shortcuts/startup.shortcut")) << Dump(result);
}

// The transcript shows a C1 control or a bidirectional control escaped
// (\u0085, \u202e): in the set's name or in the user folder's path, every
// load and save is told all the same, and a save that fails is counted.
TEST_F(KeyfoldHostSession, LoadsAndSavesOfNamesShownEscapedAreToldAndCounted) {
  const struct {
    std::string folder;  // the user folder, in root_
    std::string name;
    std::string shown;  // the name as the transcript shows it
  } cases[] = {
      {"user", "next\xC2\x85line", "next\\u0085line"},
      {"user", "right\xE2\x80\xAEto left", "right\\u202eto left"},
      {"user", "iso\xE2\x81\xA6late", "iso\\u2066late"},
      {"user \xE2\x80\xAE folder", "plain", "plain"},
      {"user \xC2\x9B folder", "plain", "plain"},
  };
  const std::string inTheWay = std::make_error_code(std::errc::is_a_directory).message();
  for (const auto& c : cases) {
    fs::remove_all(root_ / c.folder);
    user_ = root_ / c.folder;
    ASSERT_EQ(Run("").status, 0);
    fs::create_directories(Sets() / (c.name + " locked.shortcut"));
    const Result result = Run("type " + c.name + "\nok\n" + Pick(SUBID_SAVE_AS) + "menu\n" +
                              Pick(SUBID_FIRST_SAVED) + "type " + c.name + " locked\nok\n" + Pick(SUBID_SAVE_AS));
    const std::string set = "shortcuts/" + c.shown;
    EXPECT_TRUE(result.Says("host: saved 42 bindings to " + set + ".shortcut")) << c.shown << Dump(result);
    EXPECT_TRUE(result.Says("host: loaded 42 bindings from " + set + ".shortcut")) << c.shown << Dump(result);
    EXPECT_TRUE(result.Says("host: cannot save " + set + " locked.shortcut: " + inTheWay)) << c.shown << Dump(result);
    EXPECT_TRUE(result.Says("keyfold-host: 1 save could not be written")) << c.shown << Dump(result);
    EXPECT_EQ(result.status, 5) << c.shown << Dump(result);
  }
}

// ---- looking at sets -------------------------------------------------------

// The factory table with E changed, Ctrl+K added and F9 removed.
std::vector<Shortcut> ChangedSet() {
  ShortcutTable table = ShortcutTable::Factory();
  table.Bind("E", "Scale");
  table.Bind("Ctrl+K", "Knife");
  table.Unbind("F9");
  return table.Bindings();
}

TEST_F(KeyfoldHostSession, DiffNamesEveryChangedAddedAndRemovedBinding) {
  ASSERT_EQ(Run("").status, 0);
  WriteBytes(Sets() / "Rig v1.2.shortcut", hostkit::FormatSetFile(ChangedSet()));
  std::vector<Shortcut> reordered = ShortcutTable::Factory().Bindings();
  std::reverse(reordered.begin(), reordered.end());
  const fs::path outside = root_ / "reordered.shortcut";
  WriteBytes(outside, hostkit::FormatSetFile(reordered));
  const Result result = Run(
      "diff standard \"Rig v1.2\"\n"
      "diff \"Rig v1.2\" current\n"
      "diff current standard\n"
      "diff standard " + outside.string() + "\n"
      "diff standard\n");
  EXPECT_EQ(result.status, 1) << Dump(result);  // the last one lacks a set
  EXPECT_TRUE(result.Says("diff standard -> Rig v1.2: 1 changed, 1 added, 1 removed")) << Dump(result);
  EXPECT_TRUE(result.Has({"changed", "E", "Move -> Scale"})) << Dump(result);
  EXPECT_TRUE(result.Has({"added", "Ctrl+K", "Knife"})) << Dump(result);
  EXPECT_TRUE(result.Has({"removed", "F9", "Record Active Objects"})) << Dump(result);
  // The other way round, against the host's table.
  EXPECT_TRUE(result.Says("diff Rig v1.2 -> current: 1 changed, 1 added, 1 removed")) << Dump(result);
  EXPECT_TRUE(result.Has({"changed", "E", "Scale -> Move"})) << Dump(result);
  EXPECT_TRUE(result.Has({"added", "F9", "Record Active Objects"})) << Dump(result);
  EXPECT_TRUE(result.Has({"removed", "Ctrl+K", "Knife"})) << Dump(result);
  EXPECT_TRUE(result.Says("diff current -> standard: the same 42 bindings")) << Dump(result);
  EXPECT_TRUE(result.Says("diff standard -> " + outside.string() + ": the same 42 bindings, in another order"))
      << Dump(result);
  EXPECT_TRUE(result.Mentions("error: diff needs two sets")) << Dump(result);
}

TEST_F(KeyfoldHostSession, ShowGroupsTheBindingsOfTheTableASetOrAFile) {
  ASSERT_EQ(Run("").status, 0);
  WriteBytes(Sets() / "alpha.shortcut", "KEYFOLD-SHORTCUTS 1\nCtrl+K\tFly Mode\nE\tScale\nEND 2\n");
  const fs::path outside = root_ / "one.shortcut";
  WriteBytes(outside, "KEYFOLD-SHORTCUTS 1\nF5\tKnife\nEND 1\n");
  const Result result = Run("show\nshow alpha\nshow " + outside.string() + "\nshow nosuch\n");
  EXPECT_EQ(result.status, 1) << Dump(result);

  // Each shown binding under the group line above it, for each show.
  std::vector<std::map<std::string, std::string>> shown;  // chord -> group
  std::string group;
  for (const std::string& line : result.transcript) {
    if (line.rfind("> show", 0) == 0) {
      shown.emplace_back();
    } else if (!shown.empty() && line.rfind("    ", 0) == 0) {
      const std::string chord = line.substr(4, line.find(' ', 4) - 4);
      EXPECT_EQ(shown.back().count(chord), 0u) << chord << " shown twice";
      shown.back()[chord] = group;
    } else if (line.rfind("  ", 0) == 0) {
      group = line.substr(2);
    }
  }
  ASSERT_EQ(shown.size(), 4u) << Dump(result);
  EXPECT_TRUE(result.Says("the host's current table: 42 bindings")) << Dump(result);
  EXPECT_EQ(shown[0].size(), 42u);
  EXPECT_EQ(shown[0]["Ctrl+N"], "File");
  EXPECT_EQ(shown[0]["Ctrl+Z"], "Edit");
  EXPECT_EQ(shown[0]["E"], "Tools");
  EXPECT_EQ(shown[0]["F9"], "Animation");
  // The factory table's order of groups is kept.
  const int file = result.Find({"  File"});
  ASSERT_GE(file, 0) << Dump(result);
  EXPECT_LT(file, result.Find({"  Edit"}));
  EXPECT_LT(result.Find({"  Edit"}), result.Find({"  Animation"}));

  EXPECT_TRUE(result.Says("set alpha (shortcuts/alpha.shortcut): 2 bindings")) << Dump(result);
  EXPECT_EQ(shown[1], (std::map<std::string, std::string>{{"E", "Tools"}, {"Ctrl+K", "Other commands"}}));
  EXPECT_TRUE(result.Says("file " + outside.string() + ": 1 binding")) << Dump(result);
  EXPECT_EQ(shown[2], (std::map<std::string, std::string>{{"F5", "Tools"}}));
  EXPECT_TRUE(result.Mentions("error: no set \"nosuch\" in shortcuts/ and no such file here; the sets are alpha, "
                              "standard, startup"))
      << Dump(result);
}

TEST_F(KeyfoldHostSession, CheckAndLoadNameTheHostsFirstFaultAndItsLine) {
  ASSERT_EQ(Run("").status, 0);
  const std::string header = "KEYFOLD-SHORTCUTS 1\n";
  const struct {
    std::string name;
    std::string content;
    std::string why;  // after "shortcuts/<name>.shortcut: "
  } refused[] = {
      {"cut", header + "E\tMove\nR\tRot", "line 3: the file ends inside this line and has no END line"},
      {"no-end", header + "E\tMove\n", "line 2: no END line after this one"},
      {"twice", header + "E\tMove\nR\tRotate\ne\tScale\nEND 3\n", "line 4: E is bound twice (first on line 2)"},
      {"no-tab", header + "E\tMove\nR Rotate\nEND 2\n",
       "line 3: expected \"<chord><TAB><command>\", found \"R Rotate\""},
      {"bad-chord", header + "Hyper+E\tMove\nEND 1\n", "line 2: unknown key chord \"Hyper+E\""},
      {"bad-command", header + "E\tMove \nEND 1\n", "line 2: not a command name: \"Move \""},
      {"count", header + "E\tMove\nEND 2\n", "line 3: END says 2 bindings, but the file has 1"},
      {"after-end", header + "END 0\nE\tMove\n", "line 3: text after the END line"},
      {"end-cut", header + "END 0", "line 2: the END line has no line end"},
      {"version", "KEYFOLD-SHORTCUTS 2\nEND 0\n", "line 1: format version 2; this host reads version 1"},
      {"foreign", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "line 1: no KEYFOLD-SHORTCUTS header: this is not a set file"},
      {"latin1", header + "E\tMove\nR\tD\xe9placer\nEND 2\n", "line 3: not UTF-8 text (byte 0xE9)"},
      {"empty", "", "the file is empty"},
      {"huge", header + std::string(hostkit::kMaxSetFileBytes, '#'), "larger than a set file can be"},
  };
  std::string script = "check good\ncheck crlf\n";
  WriteBytes(Sets() / "good.shortcut", header + "E\tMove\nEND 1\n");
  WriteBytes(Sets() / "crlf.shortcut", "KEYFOLD-SHORTCUTS 1\r\nE\tMove\r\nEND 1\r\n");
  for (const auto& c : refused) {
    WriteBytes(Sets() / (c.name + ".shortcut"), c.content);
    // What check says and what the host says when the plug-in loads it.
    script += "expect failed\ncheck " + c.name + "\nchoose " + (Sets() / (c.name + ".shortcut")).string() +
              "\nexpect failed\n" + Pick(SUBID_LOAD_FILE);
  }
  fs::create_directories(Sets() / "folder.shortcut");
  fs::create_symlink(root_ / "gone.shortcut", Sets() / "dangling.shortcut");
  fs::create_symlink("looping.shortcut", Sets() / "looping.shortcut");
  script += "expect failed\ncheck folder\nexpect failed\ncheck dangling\nexpect failed\ncheck looping\n"
            "expect failed\ncheck " + (root_ / "nowhere.shortcut").string() +
            "\ncheck nosuch\n";
  const Result result = Run(script);
  EXPECT_TRUE(result.Says("check: shortcuts/good.shortcut is a set file the host loads (1 binding)")) << Dump(result);
  EXPECT_TRUE(result.Says("check: shortcuts/crlf.shortcut is a set file the host loads (1 binding)")) << Dump(result);
  for (const auto& c : refused) {
    const std::string file = "shortcuts/" + c.name + ".shortcut";
    EXPECT_TRUE(result.Has({"check: " + file + " is refused: " + c.why})) << c.name << Dump(result);
    const int load = result.Find({"host: cannot load " + file + ": " + c.why});
    ASSERT_GE(load, 0) << c.name << Dump(result);
    EXPECT_EQ(result.transcript.at(std::size_t(load) + 1), "message: " + Str(IDS_ERROR)) << c.name << Dump(result);
  }
  EXPECT_TRUE(result.Says("check: shortcuts/folder.shortcut is refused: " +
                          std::make_error_code(std::errc::is_a_directory).message()))
      << Dump(result);
  // A link that leads nowhere is a set of that name all the same.
  EXPECT_TRUE(result.Says("check: shortcuts/dangling.shortcut is refused: " +
                          std::make_error_code(std::errc::no_such_file_or_directory).message()))
      << Dump(result);
  EXPECT_TRUE(result.Says("check: shortcuts/looping.shortcut is refused: " +
                          std::make_error_code(std::errc::too_many_symbolic_link_levels).message()))
      << Dump(result);
  EXPECT_TRUE(result.Says("check: " + (root_ / "nowhere.shortcut").string() + " is refused: " +
                          std::make_error_code(std::errc::no_such_file_or_directory).message()))
      << Dump(result);
  EXPECT_TRUE(result.Mentions("error: no set \"nosuch\" in shortcuts/")) << Dump(result);
  EXPECT_FALSE(result.Mentions("the host's shortcut table changed")) << Dump(result);
  EXPECT_EQ(result.status, 1) << Dump(result);
}

TEST_F(KeyfoldHostSession, SetsAreListedAsAFileManagerShowsThem) {
  ASSERT_EQ(Run("").status, 0);
  for (const char* name : {"Set 10", "cherry", "Set 2", "Banana", "apple"}) {
    WriteBytes(Sets() / (std::string(name) + ".shortcut"), "KEYFOLD-SHORTCUTS 1\nEND 0\n");
  }
  const Result result = Run("menu\nshow nosuch\n");
  const std::vector<std::string> menu = result.Menu();
  ASSERT_EQ(menu.size(), 11u) << Dump(result);
  const char* expected[] = {"apple", "Banana", "cherry", "Set 2", "Set 10"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(menu[std::size_t(1 + i)], Entry('.', SUBID_FIRST_SAVED + i, expected[i])) << Dump(result);
  }
  // The stand-in's own list of the sets comes in the same order.
  EXPECT_TRUE(result.Mentions("the sets are apple, Banana, cherry, Set 2, Set 10, standard, startup")) << Dump(result);
}

TEST_F(KeyfoldHostSession, BindSaysWhatItReplaced) {
  const Result result = Run(
      "bind ctrl+s Save Scene As\n"
      "bind Ctrl+K Knife\n"
      "bind Ctrl+K Knife\n"
      "unbind Ctrl+K\n"
      "table\n");
  ASSERT_EQ(result.status, 0) << Dump(result);
  EXPECT_TRUE(result.Says("bind: Ctrl+S was \"Save Scene\", now \"Save Scene As\"")) << Dump(result);
  EXPECT_TRUE(result.Says("bind: Ctrl+K was unbound, now \"Knife\"")) << Dump(result);
  EXPECT_TRUE(result.Says("bind: Ctrl+K already runs \"Knife\"; nothing changed")) << Dump(result);
  EXPECT_TRUE(result.Says("unbind: Ctrl+K was \"Knife\", now unbound")) << Dump(result);
  ShortcutTable expected = ShortcutTable::Factory();
  expected.Bind("Ctrl+S", "Save Scene As");
  EXPECT_EQ(result.Table(), TableLines(expected.Bindings()));
}

// ---- the host's own table --------------------------------------------------

TEST_F(KeyfoldHostSession, HostTableIsWrittenAtQuitWhenChangedAndReadAtTheNextLaunch) {
  const fs::path prefs = user_ / "prefs" / "shortcuttable.res";
  const std::string saved = "host: saved the host's table (";
  // Stored as the start-up set too, so that the next launch's start-up load
  // leaves the table as read.
  const Result first = Run("bind F5 Knife\nunbind F9\nyes\n" + Pick(SUBID_STORE_STARTUP));
  ASSERT_EQ(first.status, 0) << Dump(first);
  ShortcutTable changed = ShortcutTable::Factory();
  changed.Bind("F5", "Knife");
  changed.Unbind("F9");
  EXPECT_TRUE(first.Says(saved + "41 bindings) to prefs/shortcuttable.res")) << Dump(first);
  // Written after the plug-in ended, as the application does at quit.
  const int firstEnded = first.Find({"keyfold-host: plug-in ended and unloaded"});
  ASSERT_GE(firstEnded, 0) << Dump(first);
  EXPECT_GT(first.Find({saved}), firstEnded);
  EXPECT_EQ(SetIn(prefs), changed.Bindings());

  // Spelled differently (CR LF), the same table: a session that changes
  // nothing leaves the file exactly as it is.
  std::string crlf;
  for (char c : ReadBytes(prefs)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteBytes(prefs, crlf);
  const Result second = Run("table\n");
  ASSERT_EQ(second.status, 0) << Dump(second);
  EXPECT_TRUE(second.Says("keyfold-host: shortcut table read from prefs/shortcuttable.res (41 bindings)"));
  EXPECT_EQ(second.Table(), TableLines(changed.Bindings()));
  EXPECT_FALSE(second.Mentions(saved)) << Dump(second);
  EXPECT_EQ(ReadBytes(prefs), crlf);

  // A table that is not the start-up set is lost at the next launch, and
  // the host says so, with the entry that keeps it.
  const Result told = Run("bind F7 Bevel\n");
  EXPECT_TRUE(told.Has({"keyfold-host: note: the host's table", "the next launch loads the start-up set over it",
                        "pick " + Number(SUBID_STORE_STARTUP) + " (\"" + Str(IDS_STORE_STARTUP) + "\")"}))
      << Dump(told);
  const Result kept = Run("bind F7 Bevel\nyes\n" + Pick(SUBID_STORE_STARTUP));
  EXPECT_EQ(kept.status, 0) << Dump(kept);
  EXPECT_FALSE(kept.Mentions("is not the start-up set")) << Dump(kept);

  // A restart is a quit and a launch: written before the plug-in starts again.
  const Result restarted = Run("bind F6 Bevel\nrestart\n");
  ASSERT_EQ(restarted.status, 0) << Dump(restarted);
  const int ended = restarted.Find({"keyfold-host: plug-in ended and unloaded"});
  const int write = restarted.Find({saved + "41 bindings)"});
  ASSERT_GE(ended, 0) << Dump(restarted);
  EXPECT_GT(write, ended) << Dump(restarted);
  const int reread =
      restarted.Find({"keyfold-host: shortcut table read from prefs/shortcuttable.res (41 bindings)"}, write);
  EXPECT_GT(reread, write) << Dump(restarted);
  EXPECT_GT(restarted.Find({"keyfold-host: loading"}, write), reread) << Dump(restarted);

  // Where the file cannot be written, the host says so and why.
  fs::remove(prefs);
  fs::create_directories(prefs);
  const Result blocked = Run("bind F6 Bevel\n");
  EXPECT_EQ(blocked.status, 5) << Dump(blocked);
  EXPECT_TRUE(blocked.Mentions("prefs/shortcuttable.res is missing or not a set file (" +
                               std::make_error_code(std::errc::is_a_directory).message() + ")"))
      << Dump(blocked);
  EXPECT_TRUE(blocked.Says("error: the host's table could not be saved to prefs/shortcuttable.res: a folder of "
                           "that name is in the way; the file is as it was"))
      << Dump(blocked);
}

}  // namespace
