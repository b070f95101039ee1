#!/usr/bin/env bash
# keyfold-host --window where no window can be shown: it says why, ends with
# status 2 and leaves the user folder it was given untouched (not created).
#   window_unavailable.sh <keyfold-host> <plug-in folder> windows|posix
# On Windows the host runs as the other end-to-end tests run it, under Wine
# without a display (cmake/emulators/wine64.sh unsets DISPLAY); a build for
# another system has no window front end at all.
source "$(dirname "$0")/../../support/shell_test.sh" window_unavailable
host=$1 plugin=$2 platform=$3
if [ "$platform" = windows ]; then
  reason="DISPLAY names none"
else
  reason="--window is the Windows front end"
fi

cd "$root"
"$host" --window --plugin "$plugin" --user-folder user >out.txt 2>err.txt
status=$?

[ "$status" -eq 2 ] || fail "status $status, not 2"
grep -qF -- "$reason" err.txt || fail "the reason is not given; the error stream holds: $(cat err.txt)"
[ ! -e user ] || fail "the user folder was made"
[ -s out.txt ] && fail "the transcript is not empty: $(cat out.txt)"
conclude "--window without a window: $(head -n 1 err.txt)"
