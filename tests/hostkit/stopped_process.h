// A test's own run in a process of its own, stopped before one of its
// system calls as a crash there would stop it, so that the test can look
// at what the crash left. On POSIX the process is a forked child; Windows
// cannot fork, so there the test program is started again on the current
// test alone and told through its environment what to run, which is why
// what to run is an order in text and not a closure.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace keyfold_test {

// Runs what `order` names: the test's own text (UTF-8), read back in the
// stopped process, which is this test program.
using StoppedRun = std::function<void(const std::string& order)>;

// Runs `run(order)` in a process of its own under a SystemCallSpy that
// stops it before its call `ordinal`. Whether it stopped there: false when
// it did not start, or ended before that call.
bool RunStoppedAt(std::size_t ordinal, const std::string& order, const StoppedRun& run);

// The first thing of a test that calls RunStoppedAt: in the program
// RunStoppedAt started again (Windows), runs the order it was given with
// `run` and ends the process; otherwise does nothing.
void RunAsStoppedProcessIfTold(const StoppedRun& run);

}  // namespace keyfold_test
