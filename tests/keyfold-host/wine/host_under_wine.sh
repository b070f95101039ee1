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

# The error stream is not read to its end: Wine's desktop process, which a
# program with windows starts, holds it open for a second after the program
# has quit. Its filter reads until the program is done (the stream on fd 3
# closes), then what the program left in the pipe, and ends; its own process
# is waited for, so the caller reads all the program wrote.
errors_until_done() {
  perl -e '
    my ($pending, $done) = ("", 0);
    sub put { (my $line = shift) =~ s{Z:(\\[^"\n/]*)(?=["\n]|$)}{ (my $p = $1) =~ tr|\\|/|; $p }ge; print $line }
    $| = 1;
    while (1) {
      my $want = "";
      vec($want, 0, 1) = 1;
      vec($want, 3, 1) = 1 unless $done;
      my $ready = select(my $got = $want, undef, undef, $done ? 0 : undef);
      next if $ready < 0 && $!{EINTR};
      last if $ready <= 0;
      if (!$done && vec($got, 3, 1)) { $done = 1 if !sysread(STDIN3, my $ignored, 1); }
      if (vec($got, 0, 1)) {
        last if !sysread(STDIN, my $chunk, 65536);
        $pending .= $chunk;
        put($1) while $pending =~ s/\A([^\n]*\n)//;
      }
    }
    put($pending) if length $pending;
    BEGIN { open(STDIN3, "<&=", 3) or die "host_under_wine.sh: no fd 3: $!\n" }
  '
}
done_dir=$(mktemp -d)
mkfifo "$done_dir/done"
exec 4> >(errors_until_done 3<"$done_dir/done" >&2)
errors=$!
exec 5>"$done_dir/done"
rm -rf "$done_dir"
"$emulator" "$prefix" "$program" "$@" 2>&4 4>&- 5>&- | transcript_form
status=${PIPESTATUS[0]}
exec 5>&- 4>&-
wait "$errors"
if [ -n "$trace" ] && [ -f "$trace" ]; then
  trace_form <"$trace" >"$trace.linux" && mv "$trace.linux" "$trace"
fi
exit "$status"
