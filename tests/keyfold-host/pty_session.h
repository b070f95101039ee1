// keyfold-host at a pseudo-terminal, as a person at a terminal has it: the
// line editor on, keys typed as bytes (Ctrl+C is "\x03"), and the screen's
// bytes read back, escape sequences and all. The Linux program and the
// Windows one under Wine (whose console draws every line with escape
// sequences: see Text) are both run through it.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace keyfold_host_test {

class PtySession {
 public:
  // Long enough for a sanitizer build on a busy machine.
  static constexpr int kPatienceMs = 20000;

  // Runs `program` with `arguments` on a new terminal of 200 columns (so
  // that the editor never wraps a line), with the environment changed as
  // `environment` says (an empty value unsets). Each wait gives up after
  // `patienceMs`.
  PtySession(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment, int patienceMs = kPatienceMs)
      : patienceMs_(patienceMs) {
    struct winsize size = {};
    size.ws_row = 50;
    size.ws_col = 200;
    pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      for (const auto& [name, value] : environment) {
        if (value.empty()) {
          unsetenv(name.c_str());
        } else {
          setenv(name.c_str(), value.c_str(), 1);
        }
      }
      std::vector<char*> argv = {const_cast<char*>(program.c_str())};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~PtySession() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
  }
  bool Started() const { return pid_ > 0; }

  // Types `keys`, reading the screen meanwhile: a program that echoes a
  // long input stops reading it while its output is not read.
  void Type(const std::string& keys) {
    const int flags = fcntl(terminal_, F_GETFL);
    fcntl(terminal_, F_SETFL, flags | O_NONBLOCK);
    std::size_t written = 0;
    while (written < keys.size()) {
      pollfd ready = {terminal_, POLLIN | POLLOUT, 0};
      if (poll(&ready, 1, waitedInVain_ ? 0 : patienceMs_) <= 0) break;
      if (ready.revents & POLLIN) {
        char buffer[4096];
        const ssize_t got = read(terminal_, buffer, sizeof buffer);
        if (got > 0) screen_.append(buffer, std::size_t(got));
      }
      if (ready.revents & POLLOUT) {
        const ssize_t now = write(terminal_, keys.data() + written, keys.size() - written);
        if (now < 0 && errno != EAGAIN) break;
        if (now > 0) written += std::size_t(now);
      }
      if (ready.revents & (POLLERR | POLLHUP)) break;
    }
    fcntl(terminal_, F_SETFL, flags);
  }
  void Signal(int signal) { kill(pid_, signal); }

  // Reads the screen until `text` shows after what earlier waits found, and
  // moves past it; false when it does not come in time.
  bool WaitFor(const std::string& text) {
    const auto deadline = Deadline();
    while (true) {
      const std::size_t at = screen_.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      if (!ReadUntil(deadline)) return false;
    }
  }
  // The screen as a person reads it, where the program draws with escape
  // sequences: the sequences taken out, but a move of the cursor forward
  // kept as the blanks it passes (Wine's console draws a line's blanks so),
  // and no carriage returns.
  std::string Text() const {
    std::string text;
    for (std::size_t at = 0; at < screen_.size(); ++at) {
      const char c = screen_[at];
      if (c == '\r') continue;
      if (c != '\x1b') {
        text += c;
        continue;
      }
      if (at + 1 < screen_.size() && screen_[at + 1] == '[') {  // CSI: parameters, then a final byte
        std::size_t end = at + 2;
        while (end < screen_.size() && (screen_[end] < 0x40 || screen_[end] > 0x7e)) ++end;
        if (end < screen_.size() && screen_[end] == 'C') {
          const std::string count = screen_.substr(at + 2, end - at - 2);
          text.append(count.empty() ? 1 : std::size_t(std::atoi(count.c_str())), ' ');
        }
        at = end;
      } else if (at + 1 < screen_.size() && screen_[at + 1] == ']') {  // OSC, to BEL or ST
        std::size_t end = screen_.find_first_of("\a\x1b", at + 2);
        at = end == std::string::npos ? screen_.size() : end + (screen_[end] == '\x1b' ? 1 : 0);
      } else {
        ++at;
      }
    }
    return text;
  }
  // As WaitFor, in Text(); a wait of its own, apart from WaitFor's.
  bool WaitForText(const std::string& text) {
    const auto deadline = Deadline();
    while (true) {
      const std::string now = Text();
      const std::size_t at = now.find(text, textSeen_);
      if (at != std::string::npos) {
        textSeen_ = at + text.size();
        return true;
      }
      if (!ReadUntil(deadline)) return false;
    }
  }

  // Waits until the program reads keys one by one (the line editor's raw
  // mode), so that nothing typed is taken and echoed by the terminal first.
  bool WaitForEditing() {
    const auto deadline = Deadline();
    while (std::chrono::steady_clock::now() < deadline) {
      termios modes = {};
      if (tcgetattr(terminal_, &modes) == 0 && (modes.c_lflag & ICANON) == 0) return true;
      usleep(5000);
    }
    waitedInVain_ = true;
    return false;
  }
  // WaitFor `text`, then WaitForEditing.
  bool Asked(const std::string& text) { return WaitFor(text) && WaitForEditing(); }

  // The exit status once the program ends, reading the screen meanwhile;
  // -1 when it does not end in time or is ended by a signal.
  int Wait() {
    const auto deadline = Deadline();
    while (ReadUntil(deadline)) {
    }
    int raw = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
      }
      usleep(20000);
    }
    return -1;
  }
  // Everything the program wrote to the terminal.
  const std::string& Screen() const { return screen_; }

 private:
  // When a wait that begins now gives up: after `patienceMs_`, or at once
  // when a wait of this session has already run out. A program that hangs
  // then fails its test within one wait's patience, however many waits the
  // test has left.
  std::chrono::steady_clock::time_point Deadline() const {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(waitedInVain_ ? 0 : patienceMs_);
  }
  // Reads what is there; false at the end of the output or the deadline.
  bool ReadUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                            std::chrono::steady_clock::now());
    pollfd ready = {terminal_, POLLIN, 0};
    const int polled = left.count() <= 0 ? 0 : poll(&ready, 1, int(left.count()));
    if (polled == 0) waitedInVain_ = true;
    if (polled <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(terminal_, buffer, sizeof buffer);
    if (got <= 0) return false;  // EIO once the program has closed the terminal
    screen_.append(buffer, std::size_t(got));
    return true;
  }

  int patienceMs_;
  bool waitedInVain_ = false;  // a wait ran out: the program is taken to hang
  pid_t pid_ = -1;
  int terminal_ = -1;
  int status_ = -1;
  std::string screen_;
  std::size_t seen_ = 0;
  std::size_t textSeen_ = 0;
};

}  // namespace keyfold_host_test
