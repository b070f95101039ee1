#!/usr/bin/env bash
# keyfold-host.exe under Wine, as the test scripts of tests/keyfold-host start the
# Linux program:
#   host_under_wine.sh <emulator> <wine prefix> <keyfold-host.exe> [arguments...]
# The arguments, standard input and exit status pass through unchanged. Under
# Wine the Linux file system is drive Z:, so the program names the files of
# the tests as Z:\tmp\...\user\shortcuts\x.shortcut where the Linux program
# says /tmp/.../user/shortcuts/x.shortcut. The transcript and the trace
# (--trace FILE) are given back with such paths in the Linux form, so the
# same expected files and checks serve both programs:
#   - in the transcript, a path from a "Z:\" to the end of the line or to a
#     double quote has every "\" made "/"; one that also holds a "/" is left
#     as it is;
#   - in the trace, where texts are quoted and "\" is written "\\", a quoted
#     text that starts with "Z:\\" has its "\\" made "/"; one that also holds
#     a "/" is left as it is.
# So a path the host joined with the wrong separator still differs from the
# expectation.
set -uo pipefail
emulator=$1 prefix=$2 program=$3
shift 3

trace=""
previous=""
for argument in "$@"; do
  [ "$previous" = "--trace" ] && trace=$argument
  previous=$argument
done

transcript_form() {
  perl -pe 's{Z:(\\[^"\n/]*)(?=["\n]|$)}{ (my $p = $1) =~ tr|\\|/|; $p }ge'
}
trace_form() {
  perl -pe 's{"Z:((?:\\\\(?:[^"\\/]|\\[^\\])*)+)"}{ (my $p = $1) =~ s|\\\\|/|g; "\"$p\"" }ge'
}

# The error stream's filter ends when the program's last writer has closed
# it; its own process is waited for, so the caller reads all it wrote.
exec 4> >(transcript_form >&2)
errors=$!
"$emulator" "$prefix" "$program" "$@" 2>&4 4>&- | transcript_form
status=${PIPESTATUS[0]}
exec 4>&-
wait "$errors"
if [ -n "$trace" ] && [ -f "$trace" ]; then
  trace_form <"$trace" >"$trace.linux" && mv "$trace.linux" "$trace"
fi
exit "$status"
