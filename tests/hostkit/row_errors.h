// The errors each row of hostkit's system-call table (hostkit/system_calls.h)
// can meet, for the tests that fail every call in turn, and the reason the
// host gives for each.
#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace keyfold_test {

struct RowErrors {
  const char* row;
  std::vector<int> errors;  // errno values, or Windows error codes
};

// Every row that can fail, with its errors; rows that cannot (a clock) or
// that fail only for a handle that is not open are left out.
const std::vector<RowErrors>& AllRowErrors();
// The errors of `row`; none for a row not listed.
const std::vector<int>& ErrorsOf(const std::string& row);

// The reason the host gives for `error`: said as on POSIX where Windows has
// a word of its own for the same thing.
std::error_code ReasonFor(int error);
bool SameReason(const std::error_code& given, int error);

// An interruption, which the writer makes again as if nothing failed.
bool IsInterruption(int error);

}  // namespace keyfold_test
