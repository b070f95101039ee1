# The start of every shell test, sourced first:
#   source "<path to>/tests/support/shell_test.sh" NAME
# NAME names the test in its temporary folder and its last line.
#
# It sets:
#   - the shell's options: an unset variable or a failed stage of a pipe is
#     an error (a test that also stops at a failed command adds set -e);
#   - the locale: keyfold-host shows the plug-in's texts in English
#     whatever the machine's locale says, so every variable that could pick
#     another language is cleared and LANG is C.UTF-8; a session that wants
#     another language sets it for that run alone;
#   - root: a fresh temporary folder, removed when the test ends (a test
#     that sets an EXIT trap of its own removes it there);
#   - fail MESSAGE: says what failed, in the current case when `case`
#     names one, and counts it in `failures`, so that a test goes on to
#     show every fault of a run;
#   - conclude SUMMARY: ends the test, failed with the number of its
#     failures, or passed with SUMMARY.
set -uo pipefail

unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8

shell_test_name=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/keyfold-$shell_test_name.XXXXXX")
trap 'rm -rf "$root"' EXIT

case=""
failures=0
fail() {
  echo "FAIL${case:+ [$case]}: $*"
  failures=$((failures + 1))
}

conclude() {
  [ "$failures" -eq 0 ] || { echo "$shell_test_name: $failures failure(s)"; exit 1; }
  echo "$shell_test_name: $*"
  exit 0
}
