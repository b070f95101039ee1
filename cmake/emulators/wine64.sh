#!/bin/sh
# Runs one 64-bit Windows program under Wine for the tests:
#   wine64.sh <wine prefix folder> <program.exe> [arguments...]
# The prefix (Wine's C: drive and registry) is made on first use, so a build
# tree never shares one with the user or with another tree. Wine stays quiet
# and asks nothing: no debug channels, no window (no display), and no Mono or
# Gecko installer, which it would otherwise offer when it makes a prefix, and
# no menu entries or file associations written into the user's home folder.
# The program's exit status is passed on.
#
# Under Wine the Linux file system is drive Z:, and the program starts in the
# Z: folder of the current Linux folder, so paths relative to the working
# folder, and Linux absolute paths written with a Z: drive, reach the same
# files as on Linux.
set -u
prefix=$1
shift

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
if [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; then
  wine=$(command -v wine64) && wineserver=$(command -v wineserver) || {
    message="wine64.sh: 64-bit Wine is not installed, so Windows programs cannot run here (scripts/install-deps.sh installs wine and wine64)"
    echo "$message"
    echo "$message" >&2
    exit 127
  }
fi

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# Every Wine program needs a wineserver for its prefix, and the first program
# of a new server also starts Wine's service programs. Two things go wrong if
# the test program itself does that: the service programs keep the test's
# output open, so CTest waits for them until they quit, and a server that
# quits with its last program costs a second to start again for each test.
# So the server is started here, kept for 30 seconds after its last program
# (it still quits on its own once the tests are done), and its service
# programs are started by a wineboot run detached from the test's output.
# The lock serialises this between tests that run at the same time; the first
# of them also makes the prefix. Nothing started under the lock may inherit
# it, or the lock would be held as long as Wine's service programs live.
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init </dev/null >>"$prefix.log" 2>&1 9>&-
    "$wineserver" --wait 9>&-
  fi
  if "$wineserver" --persistent=30 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" wineboot </dev/null >>"$prefix.log" 2>&1 9>&-
  fi
) 9>"$prefix.lock"

exec "$wine" "$@"
