/*
 * Supplies a session's input lines, plainly from a stream or through libedit at a terminal.
 * MakeTerminalLineReader returns null when it can offer no editing, and main then falls back to
 * StreamLineReader. libedit calls back into static functions, which find their reader through the
 * client data pointer. ReadLine leaves the prompt and the completer in members for those callbacks
 * while el_gets runs.
 */
#include "standin/line_reader.h"

#include <algorithm>

#if KEYFOLD_HAVE_LIBEDIT
#include <histedit.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace standin {

std::optional<std::string> StreamLineReader::ReadLine(const std::string& prompt, const Completer&) {
  out_ << prompt << std::flush;
  std::string line;
  // getline fails only when it extracts nothing, so a last line without a line end is still
  // returned.
  if (!std::getline(in_, line)) {
    if (!prompt.empty()) out_ << "\n";
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Starts with the first candidate and cuts it where each candidate differs: "save", "saved",
// "sand" goes from "save" to "sa". The four-iterator mismatch stops at the shorter text, so a
// candidate may be shorter than the prefix. No candidates give an empty text.
std::string CommonPrefix(const std::vector<std::string>& candidates) {
  if (candidates.empty()) return "";
  std::string prefix = candidates.front();
  for (const std::string& candidate : candidates) {
    const auto differ = std::mismatch(prefix.begin(), prefix.end(), candidate.begin(), candidate.end());
    prefix.erase(differ.first, prefix.end());
  }
  return prefix;
}

#if KEYFOLD_HAVE_LIBEDIT
namespace {

// libedit keeps this object's address as client data, and the destructor ends both handles, so the
// object must not be copied or moved.
class EditLineReader : public LineReader {
 public:
  explicit EditLineReader(std::ostream& out) : out_(out) {
    history_ = history_init();
    HistEvent event;
    history(history_, &event, H_SETSIZE, 500);
    history(history_, &event, H_SETUNIQUE, 1);
    editor_ = el_init("keyfold-host", stdin, stdout, stderr);
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_PROMPT, &EditLineReader::Prompt);
    el_set(editor_, EL_EDITOR, "emacs");
    el_set(editor_, EL_SIGNAL, 1);
    el_set(editor_, EL_HIST, history, history_);
    // The function has to be known by name before the tab key can be bound to it below.
    el_set(editor_, EL_ADDFN, "keyfold-complete", "complete a command or a set name",
           &EditLineReader::Complete);
    el_set(editor_, EL_BIND, "^I", "keyfold-complete", nullptr);
    // The person's own ~/.editrc, as every libedit program reads it.
    el_source(editor_, nullptr);
  }
  ~EditLineReader() override {
    // The editor was handed history_ through EL_HIST, so it is ended before the history it uses.
    el_end(editor_);
    history_end(history_);
  }

  std::optional<std::string> ReadLine(const std::string& prompt, const Completer& completer) override {
    // The editor keeps its prompt on one line: what comes before the last
    // line end is written out first.
    const std::size_t lastLine = prompt.rfind('\n');
    if (lastLine != std::string::npos) out_ << prompt.substr(0, lastLine + 1);
    out_ << std::flush;
    // "Saved.\nkeyfold> " sends "Saved.\n" to out_ and leaves "keyfold> " to the editor.
    prompt_ = lastLine == std::string::npos ? prompt : prompt.substr(lastLine + 1);
    completer_ = &completer;
    int count = 0;
    const char* read = el_gets(editor_, &count);
    // The completer belongs to the caller and may be a temporary, so the pointer must not outlive
    // this call.
    completer_ = nullptr;
    if (read == nullptr || count <= 0) {
      std::fputs("\n", stdout);
      std::fflush(stdout);
      return std::nullopt;
    }
    // Copied because the text el_gets returns lies in the editor's own buffer, which the next read
    // reuses.
    std::string line(read, std::size_t(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) {
      HistEvent event;
      history(history_, &event, H_ENTER, line.c_str());
    }
    return line;
  }

 private:
  static EditLineReader& Of(EditLine* editor) {
    void* self = nullptr;
    el_get(editor, EL_CLIENTDATA, &self);
    return *static_cast<EditLineReader*>(self);
  }
  // The editor reads the text through this pointer after the call returns, so it must point into a
  // member, not a local string.
  static char* Prompt(EditLine* editor) { return Of(editor).prompt_.data(); }

  static unsigned char Complete(EditLine* editor, int) {
    EditLineReader& self = Of(editor);
    if (self.completer_ == nullptr || !*self.completer_) return CC_ERROR;
    const LineInfo* info = el_line(editor);
    const std::string before(info->buffer, std::size_t(info->cursor - info->buffer));
    const Completion completion = (*self.completer_)(before);
    // A start beyond the cursor would make the substr below throw inside a libedit callback.
    if (completion.candidates.empty() || completion.start > before.size()) return CC_REFRESH_BEEP;
    const std::string typed = before.substr(completion.start);
    const std::string common = CommonPrefix(completion.candidates);
    const bool single = completion.candidates.size() == 1;
    // With "save" and "saved" as candidates, "sa" becomes "save"; a second Tab finds nothing to
    // add and goes on to the list. The length check keeps Tab from shortening what was typed.
    if (common != typed && common.size() >= typed.size()) {
      // A candidate may differ from what was typed before its end, as a
      // quoted name does: the typed text is replaced.
      el_deletestr(editor, int(typed.size()));
      // A sole candidate is closed with a space unless it ends in '/', where more of the path can
      // follow. common cannot be empty here, being different from typed and no shorter, so back()
      // is valid.
      const std::string insert = common + (single && common.back() != '/' ? " " : "");
      el_insertstr(editor, insert.c_str());
      return CC_REFRESH;
    }
    if (single) {
      el_insertstr(editor, " ");
      return CC_REFRESH;
    }
    // Nothing more in common: list what fits, below the line being edited.
    std::string list = "\n";
    for (const std::string& candidate : completion.candidates) list += "  " + candidate + "\n";
    std::fputs(list.c_str(), stdout);
    return CC_REDISPLAY;
  }

  std::ostream& out_;
  EditLine* editor_ = nullptr;
  History* history_ = nullptr;
  std::string prompt_;
  const Completer* completer_ = nullptr;
};

}  // namespace

std::unique_ptr<LineReader> MakeTerminalLineReader(std::ostream& out) {
  // Both ends must be terminals, since the editor reads keys from one and draws on the other.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  return std::make_unique<EditLineReader>(out);
}
#else
std::unique_ptr<LineReader> MakeTerminalLineReader(std::ostream&) { return nullptr; }
#endif

}  // namespace standin
