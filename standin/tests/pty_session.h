// keyfold-host at a pseudo-terminal, as a person at a terminal has it: the
// line editor on, keys typed as bytes (Ctrl+C is "\x03"), and the screen's
// bytes read back, escape sequences and all.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace standin_test {

class PtySession {
 public:
  // Long enough for a sanitizer build on a busy machine.
  static constexpr int kPatienceMs = 20000;

  // Runs `program` with `arguments` on a new terminal of 200 columns (so
  // that the editor never wraps a line), with the environment changed as
  // `environment` says (an empty value unsets).
  PtySession(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment) {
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

  void Type(const std::string& keys) {
    std::size_t written = 0;
    while (written < keys.size()) {
      const ssize_t now = write(terminal_, keys.data() + written, keys.size() - written);
      if (now <= 0) return;
      written += std::size_t(now);
    }
  }
  void Signal(int signal) { kill(pid_, signal); }

  // Reads the screen until `text` shows after what earlier waits found, and
  // moves past it; false when it does not come in time.
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (true) {
      const std::size_t at = screen_.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      if (!ReadUntil(deadline)) return false;
    }
  }
  // Waits until the program reads keys one by one (the line editor's raw
  // mode), so that nothing typed is taken and echoed by the terminal first.
  bool WaitForEditing() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (std::chrono::steady_clock::now() < deadline) {
      termios modes = {};
      if (tcgetattr(terminal_, &modes) == 0 && (modes.c_lflag & ICANON) == 0) return true;
      usleep(5000);
    }
    return false;
  }
  // WaitFor `text`, then WaitForEditing.
  bool Asked(const std::string& text) { return WaitFor(text) && WaitForEditing(); }

  // The exit status once the program ends, reading the screen meanwhile;
  // -1 when it does not end in time or is ended by a signal.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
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
  // Reads what is there; false at the end of the output or the deadline.
  bool ReadUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                            std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready = {terminal_, POLLIN, 0};
    if (poll(&ready, 1, int(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(terminal_, buffer, sizeof buffer);
    if (got <= 0) return false;  // EIO once the program has closed the terminal
    screen_.append(buffer, std::size_t(got));
    return true;
  }

  pid_t pid_ = -1;
  int terminal_ = -1;
  int status_ = -1;
  std::string screen_;
  std::size_t seen_ = 0;
};

}  // namespace standin_test
