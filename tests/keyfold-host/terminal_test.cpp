// keyfold-host at a pseudo-terminal: letters beyond ASCII typed and
// completed, Ctrl+C wherever the host reads, names from files that would
// drive the terminal, and the signals that end a session.
#include <memory>

#include "tests/keyfold-host/pty_session.h"
#include "tests/keyfold-host/host_session_fixture.h"

namespace {
using namespace keyfold_host_test;

// The host's command prompt as it appears on the screen. Waiting for it tells a test that the
// command before has finished and that keys may be typed again.
const std::string kPrompt = "keyfold> ";
// A terminal's Enter key sends a carriage return, not a newline, so typed lines end in CR here,
// while the piped input further down ends its lines in "\n".
const std::string kEnter = "\r";
const std::string kCtrlC = "\x03";
const std::string kCtrlD = "\x04";

// Drives a live keyfold-host process on the fixture's folders. The process runs beside the test,
// so a test types, waits for the text that answers, and then types on; files are compared after
// the process has ended.
class AtTerminal : public KeyfoldHostSession {
 protected:
  void SetUp() override {
    KeyfoldHostSession::SetUp();
    // Seeded by a first run, so that sets can be put in place before the
    // session at the terminal starts.
    ASSERT_EQ(Run("").status, 0);
  }

  // A session at a terminal whose locale is `lang` (empty: none set).
  std::unique_ptr<PtySession> Start(const std::string& lang = "C.UTF-8") {
    // LC_ALL and LC_CTYPE outrank LANG, so they are emptied to let `lang` alone decide the
    // character set, whatever the machine running the tests has set. HOME is the test's own root
    // folder, which is what "~" must lead to.
    auto session = std::make_unique<PtySession>(
        KEYFOLD_HOST_PROGRAM, std::vector<std::string>{"--plugin", plugin_.string(), "--user-folder", user_.string()},
        std::map<std::string, std::string>{
            {"TERM", "xterm"}, {"HOME", root_.string()}, {"LANG", lang}, {"LC_ALL", ""}, {"LC_CTYPE", ""},
                                           {"LC_MESSAGES", ""}});
    // EXPECT rather than ASSERT, because an ASSERT can stand only in a function that returns void.
    // A session that failed to start is therefore still returned, and the caller's own waits fail
    // on it.
    EXPECT_TRUE(session->Started());
    EXPECT_TRUE(session->Asked(kPrompt)) << session->Screen();
    return session;
  }
  // Ends the session with Ctrl+D at the prompt and answers its status.
  static int End(PtySession& session) {
    // Ctrl+D must reach the host's line editor, and on an empty line, to count as the end of
    // input. The -1 makes a caller's comparison with status 0 fail when the editor does not become
    // ready.
    if (!session.WaitForEditing()) return -1;
    session.Type(kCtrlD);
    return session.Wait();
  }
  // Needs the standard set that the run in SetUp leaves behind. copy_file throws if the target
  // exists, so a name can be added once per test.
  void AddSet(const std::string& name) {
    fs::copy_file(Sets() / "standard.shortcut", Sets() / (name + ".shortcut"));
  }
  std::string Picking(int32_t id) const { return "pick " + std::to_string(id) + kEnter; }
};

TEST_F(AtTerminal, NameTypedInTheSaveAsDialogIsSavedByteForByteWhateverTheLocale) {
  const std::string name = "Café 🎨 Ωμέγα 日本";
  // The second pass runs with no locale set, where a program that converts names by its locale
  // would lose the letters beyond ASCII.
  for (const std::string lang : {"C.UTF-8", ""}) {
    SCOPED_TRACE("LANG=" + lang);
    // Takes away the file the first pass saved, so that the check at the end of the loop proves
    // this pass wrote it.
    fs::remove(Sets() / (name + ".shortcut"));
    const auto session = Start(lang);
    session->Type(Picking(SUBID_SAVE_AS));
    ASSERT_TRUE(session->Asked("dialog (")) << session->Screen();
    session->Type(name + kEnter);
    ASSERT_TRUE(session->WaitFor("dialog: type \"" + name + "\"")) << session->Screen();
    // The text typed is one answer and "ok" is another: the dialog asks again in between.
    ASSERT_TRUE(session->Asked("dialog (")) << session->Screen();
    session->Type("ok" + kEnter);
    ASSERT_TRUE(session->WaitFor("host: saved")) << session->Screen();
    EXPECT_EQ(End(*session), 0) << session->Screen();
    EXPECT_TRUE(fs::is_regular_file(Sets() / (name + ".shortcut"))) << session->Screen();
  }
}

TEST_F(AtTerminal, TabCompletesNamesBeyondAscii) {
  AddSet("Modélisation 🎨");
  AddSet("Modèle");
  const auto session = Start();
  // "é" and "è" share their first byte: the first Tab stops before it, and
  // the letter typed picks the set.
  session->Type("show Mo\t");
  // With "Mod" completed and two sets still possible, the second Tab lists them. "Modèle" has not
  // been typed, so seeing it means the list was drawn and not that keys were echoed.
  session->Type("\t");
  ASSERT_TRUE(session->WaitFor("Modèle")) << session->Screen();
  session->Type("é\t" + kEnter);
  EXPECT_TRUE(session->WaitFor("set Modélisation 🎨 (shortcuts/Modélisation 🎨.shortcut): ")) << session->Screen();
  EXPECT_EQ(End(*session), 0) << session->Screen();
  EXPECT_EQ(session->Screen().find("no set"), std::string::npos) << session->Screen();
}

TEST_F(AtTerminal, CompletionListsNamesFromFilesEscaped) {
  // The names carry a sequence that sets the terminal's title, one that clears its screen and, in
  // the next set, a character that reverses the direction of text.
  AddSet("Zz\x1b]0;owned\x07\x1b[2J");
  AddSet("Zz\u202Eevil");
  AddSet("Zz plain");
  const auto session = Start();
  session->Type("show Zz\t");
  ASSERT_TRUE(session->WaitFor("Zz plain")) << session->Screen();
  // Drops the half-typed "show Zz", as End needs an empty line for its Ctrl+D.
  session->Type(kCtrlC);
  ASSERT_TRUE(session->Asked("^C\r\n" + kPrompt)) << session->Screen();
  EXPECT_EQ(End(*session), 0) << session->Screen();
  const std::string& screen = session->Screen();
  // The doubled backslashes stand for one on the screen: the escape byte must show as the four
  // characters \x1b.
  EXPECT_NE(screen.find("  Zz\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << screen;
  EXPECT_NE(screen.find("  Zz\\u202eevil"), std::string::npos) << screen;
  for (const std::string raw : {"\x1b]0;", "\x1b[2J", "\u202E"}) EXPECT_EQ(screen.find(raw), std::string::npos) << screen;
}

TEST_F(AtTerminal, ControlCharacterTypedIsTakenOutAndTheLineGivenBack) {
  const auto session = Start();
  // Ctrl+V quotes the next key, so Ctrl+A enters the line.
  session->Type("show stan\x16\x01" "dard" + kEnter);
  ASSERT_TRUE(session->WaitFor("error: the control character \\x01 was taken out of the line")) << session->Screen();
  // The rest of the line is back behind the prompt, ready to edit, so the lone Enter typed next
  // runs "show standard".
  ASSERT_TRUE(session->Asked(kPrompt + "show standard")) << session->Screen();
  session->Type(kEnter);
  EXPECT_TRUE(session->WaitFor("set standard (shortcuts/standard.shortcut): ")) << session->Screen();
  EXPECT_EQ(End(*session), 0) << session->Screen();
  EXPECT_EQ(session->Screen().find("no set"), std::string::npos) << session->Screen();
}

TEST_F(AtTerminal, CtrlCAtThePromptDropsTheLineAndTheSessionGoesOn) {
  const std::string table = ReadBytes(user_ / "prefs" / "shortcuttable.res");
  const auto session = Start();
  session->Type("bind F5 Knife");
  // Waits for the echo, so that Ctrl+C falls on a line that holds the whole command.
  ASSERT_TRUE(session->WaitFor("Knife")) << session->Screen();
  session->Type(kCtrlC);
  ASSERT_TRUE(session->Asked("^C\r\n" + kPrompt)) << session->Screen();
  session->Type("table" + kEnter);
  ASSERT_TRUE(session->WaitFor("bindings)")) << session->Screen();
  EXPECT_EQ(End(*session), 0) << session->Screen();
  EXPECT_EQ(session->Screen().find("bind: F5"), std::string::npos) << session->Screen();
  // The binding must be missing from the saved table too, not just from the transcript: the file
  // is byte for byte what it was before the session.
  EXPECT_EQ(ReadBytes(user_ / "prefs" / "shortcuttable.res"), table);
}

TEST_F(AtTerminal, CtrlCCancelsWhatAsksAndTheSessionGoesOn) {
  const struct {
    int32_t pick;
    std::string asking;     // the end of what asks
    std::string cancelled;  // what the transcript says of the answer
  } cases[] = {
      {SUBID_SAVE_AS, "dialog (text to type, ok, cancel, show)> ", std::string("dialog: press Cancel")},
      {SUBID_STORE_STARTUP, "[yes/no] ", " -> no"},
      {SUBID_LOAD_FILE, "path (empty to cancel)> ", " -> cancelled"},
  };
  // A session for each case, so that text left on the screen by one question cannot satisfy the
  // waits of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick);
    const auto session = Start();
    session->Type(Picking(c.pick));
    ASSERT_TRUE(session->Asked(c.asking)) << session->Screen();
    session->Type("half typed" + kCtrlC);
    ASSERT_TRUE(session->WaitFor(c.cancelled)) << session->Screen();
    ASSERT_TRUE(session->Asked(kPrompt)) << session->Screen();
    // Still running, and the half-typed answer went nowhere.
    session->Type("menu" + kEnter);
    ASSERT_TRUE(session->WaitFor(Str(IDS_SAVE_AS))) << session->Screen();
    EXPECT_EQ(End(*session), 0) << session->Screen();
    // Had the dialog taken the text, a "half typed.shortcut" would stand beside the two seeded
    // sets.
    EXPECT_EQ(SetFiles(), (std::vector<std::string>{"standard.shortcut", "startup.shortcut"}));
  }
}

TEST_F(AtTerminal, TypedAnswersStayOutOfTheHistoryAndTildeIsTheHomeFolder) {
  // Holds one binding, the count the host must report on loading it, and lies in the folder given
  // to the session as HOME.
  WriteBytes(root_ / "mine.shortcut", "KEYFOLD-SHORTCUTS 1\nF7\tMove\nEND 1\n");
  const auto session = Start();
  session->Type(Picking(SUBID_SAVE_AS));
  ASSERT_TRUE(session->Asked("dialog (")) << session->Screen();
  session->Type("secret name" + kEnter);
  ASSERT_TRUE(session->Asked("dialog (")) << session->Screen();
  session->Type("cancel" + kEnter);
  ASSERT_TRUE(session->Asked(kPrompt)) << session->Screen();
  // Up recalls the last command, not the name or the answer typed since.
  session->Type("\x1b[A" + kEnter);
  // The dialog opening again shows that Up brought back the pick command.
  ASSERT_TRUE(session->Asked("dialog (")) << session->Screen();
  session->Type("cancel" + kEnter);
  ASSERT_TRUE(session->Asked(kPrompt)) << session->Screen();
  session->Type(Picking(SUBID_LOAD_FILE));
  ASSERT_TRUE(session->Asked("path (empty to cancel)> ")) << session->Screen();
  session->Type("~/mine.shortcut" + kEnter);
  EXPECT_TRUE(session->WaitFor(" -> " + (root_ / "mine.shortcut").string())) << session->Screen();
  EXPECT_TRUE(session->WaitFor("host: loaded 1 binding")) << session->Screen();
  EXPECT_EQ(End(*session), 0) << session->Screen();
  EXPECT_EQ(session->Screen().find("secret name\r\n" + kPrompt), std::string::npos);
}

TEST_F(AtTerminal, TerminationOrHangUpEndsTheSessionAsQuitDoes) {
  for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(name);
    // Both passes share one user folder, and a binding outlives its session. With F5 for SIGTERM
    // and F6 for SIGHUP, the second pass cannot succeed on what the first one saved.
    const std::string chord = signal == SIGTERM ? "F5" : "F6";
    const auto session = Start();
    session->Type("bind " + chord + " Knife" + kEnter);
    ASSERT_TRUE(session->WaitFor("bind: " + chord)) << session->Screen();
    ASSERT_TRUE(session->Asked(kPrompt)) << session->Screen();
    session->Signal(signal);
    // Status 0 means the host caught the signal and left by itself; a process killed by it would
    // not report a normal exit.
    EXPECT_EQ(session->Wait(), 0) << session->Screen();
    EXPECT_NE(session->Screen().find(std::string("keyfold-host: ") + name + " received; the session ends as at quit"),
              std::string::npos)
        << session->Screen();
    EXPECT_NE(session->Screen().find(kGivenBack), std::string::npos) << session->Screen();
    // Read after the process has ended, this shows that the binding made before the signal was
    // saved on the way out.
    const auto table = SetIn(user_ / "prefs" / "shortcuttable.res");
    EXPECT_NE(std::find(table.begin(), table.end(), Shortcut{chord, "Knife"}), table.end()) << session->Screen();
  }
}

TEST_F(AtTerminal, TerminationWhileADialogAsksCancelsItFirst) {
  const auto session = Start();
  session->Type(Picking(SUBID_SAVE_AS));
  ASSERT_TRUE(session->Asked("dialog (")) << session->Screen();
  // No Enter follows, so the text is still in the line editor when the signal arrives and must not
  // become a set's name.
  session->Type("unsaved");
  session->Signal(SIGTERM);
  EXPECT_EQ(session->Wait(), 0) << session->Screen();
  const std::string& screen = session->Screen();
  EXPECT_NE(screen.find("SIGTERM received"), std::string::npos) << screen;
  EXPECT_NE(screen.find(std::string("dialog: press Cancel")), std::string::npos) << screen;
  EXPECT_NE(screen.find(kGivenBack), std::string::npos) << screen;
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{"standard.shortcut", "startup.shortcut"}));
}

}  // namespace

namespace {
using namespace keyfold_host_test;

// The other side of the line reader: input piped to the prompt, no terminal.
TEST_F(KeyfoldHostSession, PipedInputGivesEachPromptItsOwnLine) {
  // Pick's last character is cut off because the loop below ends each line itself, and because the
  // answers compared at the end carry no line end.
  const std::vector<std::string> typed = {"menu", Pick(SUBID_SAVE_AS).substr(0, Pick(SUBID_SAVE_AS).size() - 1),
                                          "Café 🎨", "ok"};
  std::string input;
  for (const std::string& line : typed) input += line + "\n";
  const Result result = RunAtPrompt(input);
  // Each prompt is followed by the line read and nothing else, so whatever
  // the host prints next starts a line of its own.
  const std::vector<std::string> prompts = {"keyfold> ", "dialog (text to type, ok, cancel, show)> "};
  std::vector<std::string> answered;
  for (const std::string& line : result.transcript) {
    for (const std::string& prompt : prompts) {
      // Keeps what follows a prompt at the start of a line: "keyfold> menu" gives "menu". A prompt
      // with nothing behind it, as when the input has run out, is passed over.
      if (line.rfind(prompt, 0) == 0 && line.size() > prompt.size()) answered.push_back(line.substr(prompt.size()));
    }
  }
  // Comparing the whole list checks the order as well: two commands at the prompt, then two
  // answers in the dialog, none lost, doubled or run together.
  EXPECT_EQ(answered, typed) << Dump(result);
  EXPECT_TRUE(fs::is_regular_file(Sets() / "Café 🎨.shortcut")) << Dump(result);
}

}  // namespace
