// The line editor at a Linux terminal: libedit, with the session's history
// and Tab completion.
#include <histedit.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "keyfold-host/input_line.h"
#include "keyfold-host/line_editing.h"
#include "keyfold-host/line_reader.h"
#include "keyfold-host/session_signals.h"

namespace keyfold_host {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The number of letters (code points) in UTF-8 text, which is what the line
// editor counts when it deletes.
int LetterCount(const std::string& text) {
  return int(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// How long a wait for a key goes before it looks for a signal that came
// just before the wait began: short enough that Ctrl+C seems immediate.
constexpr int kSignalCheckMs = 100;

class EditLineReader : public LineReader {
 public:
  explicit EditLineReader(std::ostream& out) : out_(out) {
    CatchSessionSignals();
    history_ = history_init();
    HistEvent event;
    history(history_, &event, H_SETSIZE, 500);
    history(history_, &event, H_SETUNIQUE, 1);
    editor_ = el_init("keyfold-host", stdin, stdout, stderr);
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_PROMPT, &EditLineReader::Prompt);
    el_set(editor_, EL_EDITOR, "emacs");
    // The editor's own handlers put the terminal back in order around a
    // signal (Ctrl+Z, a resized window) and then pass it on to the session's.
    el_set(editor_, EL_SIGNAL, 1);
    el_set(editor_, EL_GETCFN, &EditLineReader::ReadLetter);
    el_set(editor_, EL_HIST, history, history_);
    // Added through the wide interface, which keeps the texts given: the
    // narrow one copies both and never frees the copies.
    el_wset(editor_, EL_ADDFN, L"keyfold-complete", L"complete a command or a set name",
            &EditLineReader::Complete);
    el_set(editor_, EL_BIND, "^I", "keyfold-complete", nullptr);
    // The person's own ~/.editrc, as every libedit program reads it.
    el_source(editor_, nullptr);
  }
  ~EditLineReader() override {
    el_end(editor_);
    history_end(history_);
  }

  std::optional<std::string> ReadLine(const std::string& prompt, const Completer& completer,
                                      LineKind kind) override {
    if (SessionEnding(out_)) return std::nullopt;
    TakeInterrupt();  // pressed while nothing was being read: nothing to interrupt
    // The editor keeps its prompt on one line: what comes before the last
    // line end is written out first.
    const std::size_t lastLine = prompt.rfind('\n');
    if (lastLine != std::string::npos) out_ << prompt.substr(0, lastLine + 1);
    out_ << std::flush;
    prompt_ = lastLine == std::string::npos ? prompt : prompt.substr(lastLine + 1);
    completer_ = &completer;
    while (true) {
      interrupted_ = false;
      dropped_ = 0;
      int count = 0;
      const char* read = el_gets(editor_, &count);
      if (read != nullptr && count > 0) {
        std::string line(read, std::size_t(count));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (dropped_ != 0 || line.size() > kMaxInputLineBytes) {
          out_ << "error: " << TooLongLine(InputLine{{}, line.size() + dropped_}) << "\n" << std::flush;
          continue;
        }
        if (const auto refusal = ControlCharacterRefusal(line)) {
          out_ << *refusal << std::flush;
          // Given back as if typed again, for the next read to edit.
          el_push(editor_, WithoutControlCharacters(line).c_str());
          continue;
        }
        completer_ = nullptr;
        if (kind == LineKind::kCommand && line.find_first_not_of(" \t") != std::string::npos) {
          HistEvent event;
          history(history_, &event, H_ENTER, line.c_str());
        }
        return line;
      }
      std::fputs(interrupted_ ? "^C\n" : "\n", stdout);
      std::fflush(stdout);
      if (!interrupted_ || kind == LineKind::kAnswer || !EndRequest().empty()) break;
    }
    completer_ = nullptr;
    SessionEnding(out_);
    return std::nullopt;
  }

 private:
  static EditLineReader& Of(EditLine* editor) {
    void* self = nullptr;
    el_get(editor, EL_CLIENTDATA, &self);
    return *static_cast<EditLineReader*>(self);
  }
  static char* Prompt(EditLine* editor) { return Of(editor).prompt_.data(); }

  // The editor's reading of one letter, but a read that a signal broke off
  // ends the line when the signal was Ctrl+C or a request to end; others (a
  // resized window) only resume it. UTF-8 is decoded by the locale's rules,
  // which PrepareConsole made UTF-8.
  static int ReadLetter(EditLine* editor, wchar_t* letter) {
    EditLineReader& self = Of(editor);
    std::mbstate_t state{};
    while (true) {
      // A signal that came after the editor's last read and before this one
      // interrupts no read: it is looked for before each read, and the read
      // waits only a moment at a time, so none goes unheeded.
      if (TakeInterrupt()) self.interrupted_ = true;
      if (self.interrupted_ || !EndRequest().empty()) return -1;
      pollfd input = {STDIN_FILENO, POLLIN, 0};
      const int ready = poll(&input, 1, kSignalCheckMs);
      if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
      char byte = 0;
      const ssize_t got = read(STDIN_FILENO, &byte, 1);
      if (got == 0) return 0;
      if (got < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      // Past the longest line the host takes, the rest of the line is
      // dropped as it comes, and the line refused when it ends.
      const LineInfoW* typed = el_wline(editor);
      if (byte != '\n' && byte != '\r' &&
          (self.dropped_ != 0 || std::size_t(typed->lastchar - typed->buffer) >= kMaxInputLineBytes)) {
        ++self.dropped_;
        continue;
      }
      const std::size_t used = std::mbrtowc(letter, &byte, 1, &state);
      if (used == std::size_t(-2)) continue;  // more bytes of this letter to come
      if (used == std::size_t(-1)) {          // not UTF-8: dropped, as the editor drops it
        state = std::mbstate_t{};
        continue;
      }
      return 1;
    }
  }

  static unsigned char Complete(EditLine* editor, int) {
    EditLineReader& self = Of(editor);
    const LineInfo* info = el_line(editor);
    const std::string before(info->buffer, std::size_t(info->cursor - info->buffer));
    const TabStep step = StepOfTab(before, self.completer_ ? *self.completer_ : Completer{});
    if (step.nothing) return CC_REFRESH_BEEP;
    if (!step.listing.empty()) {
      std::fputs(step.listing.c_str(), stdout);
      return CC_REDISPLAY;
    }
    // The editor deletes letters, not bytes.
    el_deletestr(editor, LetterCount(before.substr(step.from)));
    el_insertstr(editor, step.replacement.c_str());
    return CC_REFRESH;
  }

  std::ostream& out_;
  EditLine* editor_ = nullptr;
  History* history_ = nullptr;
  std::string prompt_;
  const Completer* completer_ = nullptr;
  bool interrupted_ = false;  // the last read was broken off by Ctrl+C
  std::size_t dropped_ = 0;   // bytes of the line past the longest the host takes
};

}  // namespace

std::unique_ptr<LineReader> MakeTerminalLineReader(std::ostream& out) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  return std::make_unique<EditLineReader>(out);
}

}  // namespace keyfold_host
