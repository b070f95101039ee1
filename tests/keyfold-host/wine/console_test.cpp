// keyfold-host.exe at the Windows console, as Wine gives a program one at a
// pseudo-terminal: its console reads the terminal's keys and draws its
// screen on the terminal. A Linux program of the windows-x64 tests (the
// pseudo-terminal is Linux's), built by CMakeLists.txt beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/keyfold-host/pty_session.h"
#include "tests/support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using keyfold_host_test::PtySession;

const std::string kPrompt = "keyfold> ";
const std::string kDialog = "dialog (text to type, ok, cancel, show)> ";
const std::string kEnter = "\r";
const std::string kCtrlC = "\x03";
const std::string kCtrlD = "\x04";
const std::string kCtrlU = "\x15";

// Wine starts slowly on a busy machine, the first time in a prefix most.
constexpr int kWinePatienceMs = 120000;

// How Wine's console draws `text` on a terminal: a letter beyond the Basic
// Multilingual Plane (an emoji) as two U+FFFD, one for each half of its
// UTF-16 surrogate pair, as it keeps one UTF-16 unit a cell.
std::string AsWineShows(const std::string& text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    shown += length == 4 ? "\uFFFD\uFFFD" : text.substr(at, length);
    at += length;
  }
  return shown;
}

// The columns a letter takes at the terminal: two for the East Asian wide
// ones (kana, kanji, hangul, full-width forms, emoji), as xterm draws them.
int ColumnsAtTheTerminal(char32_t letter) {
  const auto in = [letter](char32_t first, char32_t last) { return letter >= first && letter <= last; };
  return in(0x1100, 0x115F) || in(0x2E80, 0xA4CF) || in(0xAC00, 0xD7A3) || in(0xF900, 0xFAFF) ||
                 in(0xFF00, 0xFF60) || in(0xFFE0, 0xFFE6) || in(0x1F300, 0x1FAFF) || in(0x20000, 0x3FFFD)
             ? 2
             : 1;
}

// The row of the terminal the cursor is on after `screen`, as its cells
// show it (blanks at its end aside): each letter where the cursor stood,
// and the cursor moved as the terminal moves it for the carriage return,
// Backspace and the escape sequences Wine's console writes (CSI n C, D, G
// and H by their column, K). Enough to see where a redrawn line's letters
// land, which Text() does not show.
std::string RowShown(const std::string& screen) {
  std::vector<std::string> cells;  // "" after a wide letter: its second column
  std::size_t column = 0;
  const auto put = [&](const std::string& letter, int width) {
    if (cells.size() < column + std::size_t(width)) cells.resize(column + std::size_t(width), " ");
    cells[column] = letter;
    if (width == 2) cells[column + 1] = "";
    column += std::size_t(width);
  };
  for (std::size_t at = 0; at < screen.size();) {
    const auto lead = static_cast<unsigned char>(screen[at]);
    if (lead == '\n') {
      cells.clear();
      column = 0;
      ++at;
    } else if (lead == '\r') {
      column = 0;
      ++at;
    } else if (lead == '\b') {
      column = column > 0 ? column - 1 : 0;
      ++at;
    } else if (lead == 0x1b && at + 1 < screen.size() && screen[at + 1] == '[') {
      std::size_t end = at + 2;
      while (end < screen.size() && (screen[end] < 0x40 || screen[end] > 0x7e)) ++end;
      if (end == screen.size()) break;
      const std::string parameters = screen.substr(at + 2, end - at - 2);
      const std::size_t n = parameters.empty() || parameters[0] == '?' ? 1 : std::size_t(std::atoi(parameters.c_str()));
      switch (screen[end]) {
        case 'C': column += n; break;
        case 'D': column = column > n ? column - n : 0; break;
        case 'G': column = n - 1; break;
        case 'H': {
          const std::size_t semicolon = parameters.find(';');
          column = semicolon == std::string::npos ? 0 : std::size_t(std::atoi(parameters.c_str() + semicolon + 1)) - 1;
          break;
        }
        case 'K': if (cells.size() > column) cells.resize(column); break;
        default: break;
      }
      at = end + 1;
    } else if (lead == 0x1b && at + 1 < screen.size() && screen[at + 1] == ']') {  // OSC, to BEL or ST
      const std::size_t end = screen.find_first_of("\a\x1b", at + 2);
      at = end == std::string::npos ? screen.size() : end + (screen[end] == '\x1b' ? 2 : 1);
    } else if (lead < 0x20 || lead == 0x1b) {
      ++at;
    } else {
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      char32_t letter = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t i = 1; i < length && at + i < screen.size(); ++i) {
        letter = letter << 6 | (static_cast<unsigned char>(screen[at + i]) & 0x3F);
      }
      put(screen.substr(at, length), ColumnsAtTheTerminal(letter));
      at += length;
    }
  }
  std::string row;
  for (const std::string& cell : cells) row += cell;
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

class AtWindowsConsole : public ::testing::Test {
 protected:
  // keyfold-host.exe at a new terminal, at its first prompt. Wine converts
  // between the terminal's bytes and the console's UTF-16 by the locale's
  // character set, which must be UTF-8.
  std::unique_ptr<PtySession> Start() {
    auto session = std::make_unique<PtySession>(
        KEYFOLD_WINE,
        std::vector<std::string>{KEYFOLD_WINE_PREFIX, KEYFOLD_HOST_EXE, "--plugin", "Z:" KEYFOLD_PLUGIN_DIR,
                                 "--user-folder", "Z:" + user_.string()},
        std::map<std::string, std::string>{
            {"TERM", "xterm"}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LC_MESSAGES", ""}},
        kWinePatienceMs);
    EXPECT_TRUE(session->Started());
    // Until Wine's console first reads, the terminal takes the keys (Ctrl+D
    // as its end of input).
    EXPECT_TRUE(session->WaitForText(kPrompt) && session->WaitForEditing()) << session->Text();
    return session;
  }
  // Ends the session with Ctrl+D on an empty line and answers its status.
  static int End(PtySession& session) {
    session.Type(kCtrlD);
    return session.Wait();
  }
  fs::path Sets() const { return user_ / "shortcuts"; }
  // A set with the bindings of the standard set, in a folder seeded by a
  // session before.
  void AddSet(const std::string& name) {
    fs::copy_file(Sets() / "standard.shortcut", Sets() / (name + ".shortcut"));
  }
  std::vector<std::string> SetFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Sets())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const keyfold_test::TempFolder root_{"keyfold-console"};
  const fs::path user_ = root_.Path() / "user";
};

TEST_F(AtWindowsConsole, NamesTypedInEveryScriptAreSavedExactly) {
  const std::vector<std::string> names = {"Büro Layout", "Ελληνικά", "Кириллица", "日本語", "Pinsel 🎨",
                                          "Büro Ελληνικά Кириллица 日本語 🎨"};
  const auto session = Start();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    session->Type("pick 1000" + kEnter);
    ASSERT_TRUE(session->WaitForText(kDialog)) << session->Text();
    session->Type(name + kEnter);
    ASSERT_TRUE(session->WaitForText("dialog: type \"" + AsWineShows(name) + "\"\n")) << session->Text();
    ASSERT_TRUE(session->WaitForText(kDialog)) << session->Text();
    session->Type("ok" + kEnter);
    ASSERT_TRUE(session->WaitForText(" bindings to shortcuts/" + AsWineShows(name) + ".shortcut\n"))
        << session->Text();
    ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  }
  session->Type("menu" + kEnter);
  ASSERT_TRUE(session->WaitForText("(type the number of an entry to pick it)\n" + kPrompt)) << session->Text();
  const std::string menu = session->Text().substr(session->Text().rfind("Shortcuts >"));
  for (const std::string& name : names) {
    EXPECT_NE(menu.find(" " + AsWineShows(name) + "   ["), std::string::npos) << name << "\n" << menu;
  }
  EXPECT_EQ(End(*session), 0) << session->Text();
  for (const std::string& name : names) {
    EXPECT_EQ(keyfold_test::ReadBytes(Sets() / (name + ".shortcut")), keyfold_test::ReadBytes(Sets() / "startup.shortcut")) << name;
  }
}

TEST_F(AtWindowsConsole, TabCompletesCommandsAndSetNames) {
  ASSERT_EQ(End(*Start()), 0);
  AddSet("Modélisation 🎨");
  AddSet("Modèle");
  const auto session = Start();
  // "é" and "è" share their first byte: the second Tab lists both, and the
  // letter typed picks the set.
  session->Type("sho\t");
  session->Type("Mo\t");
  session->Type("\t");
  ASSERT_TRUE(session->WaitForText("\n  " + AsWineShows("Modélisation 🎨") + "\n  Modèle\n" + kPrompt))
      << session->Text();
  session->Type("é\t" + kEnter);
  EXPECT_TRUE(session->WaitForText("set " + AsWineShows("Modélisation 🎨") + " (shortcuts/")) << session->Text();
  EXPECT_EQ(End(*session), 0) << session->Text();
  EXPECT_EQ(session->Text().find("no set"), std::string::npos) << session->Text();
  EXPECT_EQ(session->Text().find("unknown command"), std::string::npos) << session->Text();
}

// A completion that holds wide letters (two columns at the terminal, one
// cell in Wine's console) is drawn where the line stands, and so are the
// line shortened by Ctrl+U and typed again after it.
TEST_F(AtWindowsConsole, CompletedLineWithWideLettersIsDrawnInPlace) {
  ASSERT_EQ(End(*Start()), 0);
  AddSet("日本語のセット");
  AddSet("日本語の別のセット");
  const auto session = Start();
  session->Type("show 日\t");
  ASSERT_TRUE(session->WaitForText("show 日本語の")) << session->Text();
  ASSERT_TRUE(session->WaitForEditing());
  EXPECT_EQ(RowShown(session->Screen()), kPrompt + "show 日本語の") << session->Screen();
  session->Type("セ\t");
  ASSERT_TRUE(session->WaitForText("show 日本語のセット")) << session->Text();
  ASSERT_TRUE(session->WaitForEditing());
  EXPECT_EQ(RowShown(session->Screen()), kPrompt + "show 日本語のセット") << session->Screen();
  session->Type(kEnter);
  EXPECT_TRUE(session->WaitForText("set 日本語のセット (shortcuts/")) << session->Text();
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  EXPECT_EQ(End(*session), 0) << session->Text();
}

TEST_F(AtWindowsConsole, ControlKeysEditTheLineAndNoneEntersIt) {
  const auto session = Start();
  // Ctrl+U clears the line.
  session->Type("bind F5 Knife" + kCtrlU + "show standard" + kEnter);
  ASSERT_TRUE(session->WaitForText("set standard (shortcuts/standard.shortcut): ")) << session->Text();
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  // A key the editor has no use for is dropped as it is typed.
  session->Type("show stan\x01" "dard" + kEnter);
  ASSERT_TRUE(session->WaitForText("set standard (shortcuts/standard.shortcut): ")) << session->Text();
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  // Wine's console puts a Ctrl+H (a terminal's Backspace, for some) into
  // the line: the line is given back without it.
  session->Type("show stan\x08" "dard" + kEnter);
  ASSERT_TRUE(session->WaitForText("error: the control character \\x08 was taken out of the line")) << session->Text();
  ASSERT_TRUE(session->WaitForText(kPrompt + "show standard")) << session->Text();
  session->Type(kEnter);
  ASSERT_TRUE(session->WaitForText("set standard (shortcuts/standard.shortcut): ")) << session->Text();
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  // Ctrl+D on a line with text is no end of the input.
  session->Type("show stan" + kCtrlD + "dard" + kEnter);
  ASSERT_TRUE(session->WaitForText("set standard (shortcuts/standard.shortcut): ")) << session->Text();
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  EXPECT_EQ(End(*session), 0) << session->Text();
  const std::string text = session->Text();
  EXPECT_EQ(text.find("bind: F5"), std::string::npos) << text;
  EXPECT_EQ(text.find("no set"), std::string::npos) << text;
  EXPECT_EQ(text.find("unknown command"), std::string::npos) << text;
}

TEST_F(AtWindowsConsole, LineLongerThanAReadArrivesWholeAndOneTooLongIsRefused) {
  const auto session = Start();
  // The console gives a line longer than a read in pieces: the command at
  // its start and the name at its end make one line.
  session->Type("show" + std::string(5000, ' ') + "standard" + kEnter);
  ASSERT_TRUE(session->WaitForText("set standard (shortcuts/standard.shortcut): ")) << session->Text().substr(0, 2000);
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text().substr(0, 2000);
  session->Type("show " + std::string(140000, 'a') + kEnter);
  ASSERT_TRUE(session->WaitForText("error: the line is 140005 bytes long; the host takes lines of at most "))
      << session->Text().substr(0, 2000);
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text().substr(0, 2000);
  session->Type("show standard" + kEnter);
  ASSERT_TRUE(session->WaitForText("set standard (shortcuts/standard.shortcut): ")) << session->Text().substr(0, 2000);
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text().substr(0, 2000);
  EXPECT_EQ(End(*session), 0);
}

// A line that ends where a read of the console ends: its Enter (CR, then
// LF) comes split over two reads, and the CR is no part of the line.
TEST_F(AtWindowsConsole, LineEndingAtAReadsLimitKeepsNoCarriageReturn) {
  const auto session = Start();
  const std::string command = "show", name = "standard";
  // The console's read holds 4096 units (kReadUnits): lines that end just
  // before, at and just after it.
  for (const std::size_t units : {4094u, 4095u, 4096u}) {
    SCOPED_TRACE(units);
    session->Type(command + std::string(units - command.size() - name.size(), ' ') + name + kEnter);
    const auto last = [&] {
      const std::string text = session->Text();
      return text.substr(text.size() > 1500 ? text.size() - 1500 : 0);
    };
    ASSERT_TRUE(session->WaitForText("set standard (shortcuts/standard.shortcut): ")) << last();
    ASSERT_TRUE(session->WaitForText(kPrompt)) << last();
  }
  EXPECT_EQ(End(*session), 0);
  EXPECT_EQ(session->Text().find("control character"), std::string::npos);
}

TEST_F(AtWindowsConsole, TypedAnswersStayOutOfTheHistory) {
  const auto session = Start();
  session->Type("pick 1000" + kEnter);
  ASSERT_TRUE(session->WaitForText(kDialog)) << session->Text();
  session->Type("secret name" + kEnter);
  ASSERT_TRUE(session->WaitForText("dialog: type \"secret name\"\n" + kDialog)) << session->Text();
  session->Type("cancel" + kEnter);
  ASSERT_TRUE(session->WaitForText("dialog: press Cancel")) << session->Text();
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  // Up recalls the last command, not the name or the answer typed since.
  session->Type("\x1b[A" + kEnter);
  ASSERT_TRUE(session->WaitForText(kDialog)) << session->Text();
  // In the dialog too, the lines up are the commands alone.
  session->Type("\x1b[A\x1b[A" + kEnter);
  ASSERT_TRUE(session->WaitForText("dialog: type \"pick 1000\"\n" + kDialog)) << session->Text();
  session->Type("cancel" + kEnter);
  ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  EXPECT_EQ(End(*session), 0) << session->Text();
  EXPECT_EQ(session->Text().find("secret name\n" + kPrompt), std::string::npos) << session->Text();
  EXPECT_EQ(session->Text().find("dialog: type \"cancel\""), std::string::npos) << session->Text();
}

TEST_F(AtWindowsConsole, CtrlCDropsTheLineAtThePromptAndCancelsWhatAsks) {
  const struct {
    std::string typed;      // what asks
    std::string asking;     // the end of what asks
    std::string cancelled;  // what the transcript says of the answer
  } cases[] = {
      {"pick 1000", kDialog, "dialog: press Cancel"},
      {"pick 1002", "[yes/no] ", " -> no"},
      {"pick 1001", "path (empty to cancel)> ", " -> cancelled"},
  };
  const auto session = Start();
  session->Type("bind F5 Knife");
  ASSERT_TRUE(session->WaitForText("Knife")) << session->Text();
  session->Type(kCtrlC);
  ASSERT_TRUE(session->WaitForText("^C\n" + kPrompt)) << session->Text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    session->Type(c.typed + kEnter);
    ASSERT_TRUE(session->WaitForText(c.asking)) << session->Text();
    session->Type("half typed");
    ASSERT_TRUE(session->WaitForText("half typed")) << session->Text();
    session->Type(kCtrlC);
    ASSERT_TRUE(session->WaitForText(c.cancelled)) << session->Text();
    ASSERT_TRUE(session->WaitForText(kPrompt)) << session->Text();
  }
  // Still running, and nothing half typed went anywhere.
  session->Type("table" + kEnter);
  ASSERT_TRUE(session->WaitForText("bindings)\n" + kPrompt)) << session->Text();
  EXPECT_EQ(End(*session), 0) << session->Text();
  EXPECT_EQ(session->Text().find("bind: F5"), std::string::npos) << session->Text();
  EXPECT_EQ(SetFiles(), (std::vector<std::string>{"standard.shortcut", "startup.shortcut"}));
}

}  // namespace
