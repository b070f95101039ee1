#!/bin/sh
# Runs one 32-bit x86 Linux program for the tests:
#   qemu-i386.sh <program> [arguments...]
# qemu's user-mode emulator starts it whether or not the kernel runs 32-bit
# programs; the loader and the 32-bit libraries come from this machine's own
# multilib folders (-L /). The program's exit status is passed on.
if ! command -v qemu-i386 >/dev/null 2>&1; then
  # Said on both streams: CTest shows standard output for a failed test and
  # for a failed test listing alike.
  message="qemu-i386.sh: qemu-i386 is not installed, so 32-bit programs cannot run here (scripts/install-deps.sh installs qemu-user)"
  echo "$message"
  echo "$message" >&2
  exit 127
fi
exec qemu-i386 -L / "$@"
