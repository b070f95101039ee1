// The line editor at the Windows console. The console edits the line itself
// (its cooked mode: the arrow keys, Home and End, its history with the Up
// and Down keys and F7's list, Esc to clear), and the host completes with
// Tab as the libedit reader does: ReadConsoleW is asked to wake on control
// characters (CONSOLE_READCONSOLE_CONTROL's dwCtrlWakeupMask), as Windows'
// own command shell asks for its completion, and the completed line is
// written in place and handed back to the console's editor as the text
// already typed (nInitialChars). The line is read as UTF-16 and converted.
#include "hostkit/windows_headers.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "hostkit/utf16.h"
#include "keyfold-host/display_width.h"
#include "keyfold-host/input_line.h"
#include "keyfold-host/line_editing.h"
#include "keyfold-host/line_reader.h"
#include "keyfold-host/session_signals.h"

namespace keyfold_host {
namespace {

constexpr wchar_t kTab = L'\t';
constexpr wchar_t kCtrlD = 0x04;
constexpr wchar_t kCtrlU = 0x15;
constexpr wchar_t kCtrlZ = 0x1A;
// Put into the console's input by the control handler, so that the read
// wakes at Ctrl+C: Windows' console breaks the read off itself, but Wine's
// clears the line and goes on reading.
constexpr wchar_t kInterruptWake = 0x1F;

// The control characters the console's editor acts on, which must reach it:
// Backspace, Enter, Esc (it clears the line) and Ctrl+C (a control event).
// The others wake the read, so that none enters the line unseen.
bool EditorTakes(wchar_t c) { return c == L'\b' || c == L'\r' || c == 0x1B || c == 0x03; }

// The characters that wake a read for a line of `kind`. An answer's read
// wakes at Enter too, and the host ends the line: the console keeps in its
// history only the lines it ends, and a name or answer typed stays out of
// it, as at a Linux terminal.
ULONG WakeMask(LineKind kind) {
  ULONG mask = 0;
  // Not 0: the keys that type nothing (arrows, F keys) come as 0.
  for (wchar_t c = 1; c < 32; ++c) {
    if (!EditorTakes(c)) mask |= 1u << c;
  }
  if (kind == LineKind::kAnswer) mask |= 1u << L'\r';
  return mask;
}

// The characters of `mask`, to find the one that woke a read.
std::wstring WakeCharacters(ULONG mask) {
  std::wstring characters;
  for (wchar_t c = 1; c < 32; ++c) {
    if (mask & (1u << c)) characters += c;
  }
  return characters;
}

// The longest read: a line longer than this comes in more than one.
constexpr DWORD kReadUnits = 4096;

// The columns a text takes where a terminal shows it.
std::size_t Columns(std::wstring_view text) {
  return DisplayWidth(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::size_t Letters(std::wstring_view text) {
  std::size_t letters = 0;
  for (wchar_t c : text) letters += IS_LOW_SURROGATE(c) ? 0 : 1;
  return letters;
}

// The console the reader reads, and the times Ctrl+C was pressed there, as
// the control handler counts them.
std::atomic<HANDLE> consoleInput{nullptr};
std::atomic<unsigned> interruptsPressed{0};

BOOL WINAPI WakeTheRead(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  ++interruptsPressed;
  INPUT_RECORD key = {};
  key.EventType = KEY_EVENT;
  key.Event.KeyEvent.bKeyDown = TRUE;
  key.Event.KeyEvent.wRepeatCount = 1;
  key.Event.KeyEvent.uChar.UnicodeChar = kInterruptWake;
  DWORD written = 0;
  WriteConsoleInputW(consoleInput.load(), &key, 1, &written);
  // Taken: the reader acts on it, and the session's handler is not asked.
  return TRUE;
}

class ConsoleLineReader : public LineReader {
 public:
  ConsoleLineReader(HANDLE input, HANDLE output, std::ostream& out) : input_(input), output_(output), out_(out) {
    CatchSessionSignals();
    consoleInput = input_;
    // Added after the session's handler, so called before it.
    SetConsoleCtrlHandler(&WakeTheRead, TRUE);
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    SetConsoleMode(input_, mode | ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
  }
  ~ConsoleLineReader() override { SetConsoleCtrlHandler(&WakeTheRead, FALSE); }

  std::optional<std::string> ReadLine(const std::string& prompt, const Completer& completer,
                                      LineKind kind) override {
    if (SessionEnding(out_)) return std::nullopt;
    // Pressed while nothing was being read: nothing to interrupt.
    interruptsTaken_ = std::max(interruptsTaken_, interruptsPressed.load());
    out_ << prompt << std::flush;
    Edit edit;
    edit.promptLine = hostkit::ToUtf16(prompt.substr(prompt.rfind('\n') + 1));
    edit.wakeMask = WakeMask(kind);
    edit.wakeCharacters = WakeCharacters(edit.wakeMask);
    edit.start = Cursor();
    while (true) {
      const auto read = Read(edit.line, edit.wakeMask);
      if (Interrupted(read.aborted)) {
        // Ctrl+C, as at a Unix terminal: the line is dropped.
        Write(L"^C\n");
        if (kind == LineKind::kAnswer || !EndRequest().empty()) break;
        StartOver(edit);
        continue;
      }
      if (!EndRequest().empty() || !read.text || read.text->empty()) {
        Write(L"\n");
        break;  // the console closed or failed
      }
      const Outcome outcome = Take(edit, *read.text, completer);
      if (outcome.kind == Outcome::Kind::kLine) return outcome.line;
      if (outcome.kind == Outcome::Kind::kEnd) break;
    }
    return EndOfInput();
  }

 private:
  // Where one ReadLine stands between the console's reads.
  struct Edit {
    std::wstring promptLine;  // what is shown again below a listing or after Ctrl+C
    ULONG wakeMask = 0;
    std::wstring wakeCharacters;
    std::wstring line;        // the text typed so far, as the console's editor holds it
    std::wstring spill;       // a line longer than a read, as far as it came
    std::size_t spilled = 0;  // its length in UTF-8, kept on past the longest line taken
    COORD start{};            // where the prompt line begins
  };
  // What one read came to: read on, a line taken, or the end of the input.
  struct Outcome {
    enum class Kind { kReadOn, kLine, kEnd };
    Kind kind = Kind::kReadOn;
    std::string line;
  };

  // A read's text: up to the line's end, a part of a line longer than the
  // read, or up to and past the control character that woke the read.
  Outcome Take(Edit& edit, std::wstring text, const Completer& completer) {
    std::size_t at = std::wstring::npos;  // where the character that woke the read is
    if (text.back() == L'\n') {
      DropLineEnd(edit, text);
    } else if ((at = text.find_first_of(edit.wakeCharacters)) == std::wstring::npos) {
      Spill(edit, text);
      return {};
    } else if (text[at] == L'\r') {
      EndAnswerLine(edit, text, at);
      at = std::wstring::npos;
    }
    if (at == std::wstring::npos) return WholeLine(edit, std::move(text));
    return WakeKey(edit, text, at, completer);
  }

  // The line shown afresh on an empty prompt line.
  void StartOver(Edit& edit) {
    edit.line.clear();
    edit.spill.clear();
    edit.spilled = 0;
    Write(edit.promptLine);
    edit.start = Cursor();
  }

  // `text` without its CR LF; when the line filled the last read up to its
  // CR, the LF came alone and the CR goes from the spill.
  static void DropLineEnd(Edit& edit, std::wstring& text) {
    text.pop_back();
    if (!text.empty() && text.back() == L'\r') {
      text.pop_back();
    } else if (text.empty() && !edit.spill.empty() && edit.spill.back() == L'\r') {
      edit.spill.pop_back();
      --edit.spilled;
    }
  }

  // A line longer than the read: the console gives the rest next. Past the
  // longest line the host takes, it is only counted.
  static void Spill(Edit& edit, const std::wstring& text) {
    edit.spilled += hostkit::ToUtf8(text).size();
    if (edit.spilled <= kMaxInputLineBytes) edit.spill += text;
    edit.line.clear();
  }

  // Enter, in an answer's read, which woke it: the host ends the line.
  void EndAnswerLine(const Edit& edit, std::wstring& text, std::size_t at) {
    const std::wstring before = text.substr(0, at);
    text.erase(at, 1);
    Redraw(edit.start, edit.promptLine, before, text, text);
    Write(L"\n");
  }

  // A whole line, with what came before it in a longer line's reads: taken,
  // or refused as too long or for its control characters and given back.
  Outcome WholeLine(Edit& edit, std::wstring text) {
    const InputLine whole{{}, edit.spilled + hostkit::ToUtf8(text).size()};
    text = edit.spill + text;
    edit.spill.clear();
    edit.spilled = 0;
    if (whole.TooLong()) {
      out_ << "error: " << TooLongLine(whole) << "\n";
      StartOver(edit);
      return {};
    }
    // Ctrl+Z at the start of a line ends the input, as it does for every
    // console program.
    if (!text.empty() && text.front() == kCtrlZ) return {Outcome::Kind::kEnd, {}};
    const std::string typed = hostkit::ToUtf8(text);
    const auto refusal = ControlCharacterRefusal(typed);
    if (!refusal) return {Outcome::Kind::kLine, typed};
    out_ << *refusal;
    StartOver(edit);
    edit.line = hostkit::ToUtf16(WithoutControlCharacters(typed));
    Write(edit.line);
    return {};
  }

  // What the key that woke the read at `at` does to the line.
  Outcome WakeKey(Edit& edit, const std::wstring& text, std::size_t at, const Completer& completer) {
    const std::wstring before = text.substr(0, at);
    const std::wstring shown = before + text.substr(at + 1);
    std::wstring next = shown;
    std::string listing;
    bool beep = false;
    switch (text[at]) {
      case kTab: {
        const std::string typed = hostkit::ToUtf8(before);
        const TabStep step = StepOfTab(typed, completer);
        beep = step.nothing;
        listing = step.listing;
        next = hostkit::ToUtf16(typed.substr(0, step.from) + step.replacement) + text.substr(at + 1);
        break;
      }
      case kCtrlU:  // as at a Unix terminal: the whole line goes
        next.clear();
        break;
      case kCtrlD:  // as at a Unix terminal, and Ctrl+Z as Windows has it
      case kCtrlZ:
        if (shown.empty()) {
          Write(L"\n");
          return {Outcome::Kind::kEnd, {}};
        }
        beep = true;
        break;
      case kInterruptWake:  // woken for a Ctrl+C already taken
        break;
      default:  // a key the editor has no use for
        beep = true;
        break;
    }
    edit.start = Redraw(edit.start, edit.promptLine, before, shown, next);
    if (!listing.empty()) {
      Write(hostkit::ToUtf16(listing) + edit.promptLine);
      edit.start = Cursor();
      Write(next);
    }
    if (beep) Write(L"\a");
    edit.line = next;
    return {};
  }

  std::optional<std::string> EndOfInput() {
    SessionEnding(out_);
    return std::nullopt;
  }

  struct ReadResult {
    std::optional<std::wstring> text;  // nothing when the read failed
    bool aborted = false;              // Windows' console broke it off at Ctrl+C
  };
  // One read of the console, `typed` given to its editor as already typed
  // and shown: the text up to the line end, or up to and past the control
  // character that woke it.
  ReadResult Read(const std::wstring& typed, ULONG wakeMask) {
    std::wstring buffer(std::max<std::size_t>(kReadUnits, typed.size() + 1), L'\0');
    typed.copy(buffer.data(), typed.size());
    CONSOLE_READCONSOLE_CONTROL control = {};
    control.nLength = sizeof control;
    control.nInitialChars = ULONG(typed.size());
    control.dwCtrlWakeupMask = wakeMask;
    DWORD count = 0;
    SetLastError(ERROR_SUCCESS);
    const BOOL ok = ReadConsoleW(input_, buffer.data(), DWORD(buffer.size()), &count, &control);
    ReadResult result;
    result.aborted = GetLastError() == ERROR_OPERATION_ABORTED;
    if (ok) result.text = buffer.substr(0, count);
    return result;
  }

  // Whether Ctrl+C was pressed during the read. Each press is taken once:
  // a read that Windows' console broke off takes the press that the control
  // handler, on another thread, counts before or after the reader looks;
  // the wake the handler put in the input for it then finds none left.
  bool Interrupted(bool aborted) {
    if (aborted) {
      ++interruptsTaken_;
      return true;
    }
    const unsigned pressed = interruptsPressed.load();
    if (pressed <= interruptsTaken_) return false;
    interruptsTaken_ = pressed;
    return true;
  }

  COORD Cursor() {
    out_.flush();
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    GetConsoleScreenBufferInfo(output_, &info);
    return info.dwCursorPosition;
  }

  void Write(std::wstring_view text) {
    out_.flush();
    DWORD written = 0;
    WriteConsoleW(output_, text.data(), DWORD(text.size()), &written, nullptr);
  }

  // Writes `next` over what the console shows of the line, `shown`, which
  // starts at `start` after `prompt` and has the cursor after `before`, and
  // leaves the cursor after it. Answers where the line starts now.
  COORD Redraw(COORD start, std::wstring_view prompt, std::wstring_view before, std::wstring_view shown,
               std::wstring_view next) {
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    GetConsoleScreenBufferInfo(output_, &info);
    const long width = info.dwSize.X > 0 ? info.dwSize.X : 1;
    // The buffer scrolls up when the line runs past its last row, and the
    // start with it; every letter takes a cell at least, which tells by how
    // many rows.
    const auto startSeen = [&](COORD cursor, std::wstring_view upToCursor) {
      const long at = cursor.Y * width + cursor.X;
      const long least = start.Y * width + start.X + long(Letters(upToCursor));
      if (at < least) start.Y = SHORT(std::max(0L, start.Y - (least - at + width - 1) / width));
    };
    startSeen(info.dwCursorPosition, before);
    if (next == shown && before.size() == shown.size()) return start;  // as it stands, the cursor at its end
    const long oldColumns = long(Columns(prompt) + Columns(shown));
    const long newColumns = long(Columns(prompt) + Columns(next));
    if (info.dwCursorPosition.Y == start.Y && std::max(oldColumns, newColumns) < width) {
      // On one row, the row is written again from its first column, and
      // only blanks are passed back over. A console that keeps a wide
      // letter in one cell (Wine's) moves the cursor by its cells, while the
      // terminal beneath shows the letter in two columns: a move back over
      // such a letter would land a column off, and the line come out
      // garbled. What the old line showed past the new one is blanked, by
      // the columns each takes.
      Write(L"\r" + std::wstring(prompt));
      const COORD lineStart = Cursor();
      const long blanks = std::max(0L, oldColumns - newColumns);
      Write(std::wstring(next) + std::wstring(std::size_t(blanks), L' '));
      if (blanks > 0) {
        COORD end = Cursor();
        end.X = SHORT(std::max(0L, end.X - blanks));
        SetConsoleCursorPosition(output_, end);
      }
      return lineStart;
    }
    SetConsoleCursorPosition(output_, start);
    Write(next);
    const COORD end = Cursor();
    startSeen(end, next);
    // What the old line showed past the new one is blanked; a letter takes
    // two cells at most. A row at a time: Wine's console redraws a fill
    // that runs on into the next row only from its first column on.
    long cells = long(2 * shown.size());
    for (COORD row = end; cells > 0 && row.Y < info.dwSize.Y; row.X = 0, ++row.Y) {
      const long here = std::min(cells, width - row.X);
      DWORD blanked = 0;
      FillConsoleOutputCharacterW(output_, L' ', DWORD(here), row, &blanked);
      cells -= here;
    }
    return start;
  }

  HANDLE input_;
  HANDLE output_;
  std::ostream& out_;
  unsigned interruptsTaken_ = 0;
};

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

}  // namespace

std::unique_ptr<LineReader> MakeTerminalLineReader(std::ostream& out) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!IsConsole(input) || !IsConsole(output)) return nullptr;
  return std::make_unique<ConsoleLineReader>(input, output, out);
}

}  // namespace keyfold_host
