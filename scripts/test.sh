#!/usr/bin/env bash
# Builds every target and runs every test this machine can run:
#   linux-x64    native; the Linux archive is made, unpacked and run
#   linux-x86    32-bit; the tests run under qemu-i386
#   windows-x86  built and checked (the PE checks of its DLL and of
#                keyfold-host.exe); nothing 32-bit for Windows can run here,
#                so its test programs are not run
#   windows-x64  the tests run under Wine, keyfold-host.exe's end-to-end
#                tests too; the Windows archive, which takes Keyfold.cdl from
#                the windows-x86 tree built just before, is made, unpacked
#                and its host run through a session
# Installs what is missing first. Every step prints CTest's own summary line,
# a step that fails does not stop the others, and the last line is the total.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh || exit 1

# A failing test shows its own output, so that a run's log tells why.
export CTEST_OUTPUT_ON_FAILURE=1

summaries=()
failed_steps=()
passed_total=0
failed_total=0

# run_step <name> <command...>: runs a step's tests, shows their output, and
# counts them from CTest's summary line. A step without that line (it did not
# build, or CTest could not list its tests) counts as failed.
run_step() {
  local name=$1
  shift
  local log
  log=$(mktemp)
  echo "==== $name"
  local started=$SECONDS
  "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    local failed=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    passed_total=$((passed_total + total - failed))
    failed_total=$((failed_total + failed))
  else
    line="no test summary"
  fi
  [ "$status" -eq 0 ] || failed_steps+=("$name")
  summaries+=("$(printf '%-12s %s (%ss)' "$name:" "$line" $((SECONDS - started)))")
}

# preset <name>: configure, build and test one preset.
preset() {
  cmake --preset "$1" >/dev/null &&
    cmake --build --preset "$1" &&
    ctest --preset "$1"
}

run_step linux-x64 preset linux-x64
run_step linux-x86 preset linux-x86
run_step windows-x86 preset windows-x86
run_step windows-x64 preset windows-x64

# The whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails its test), then a minute of
# fuzzing whole sessions from the seed corpus. A further step goes here as
# `run_step <name> <command...>`, so that it is counted below.
run_step sanitize preset sanitize
run_step fuzz preset fuzz

echo "==== summary"
printf '%s\n' "${summaries[@]}"
if [ ${#failed_steps[@]} -gt 0 ]; then
  echo "failed steps: ${failed_steps[*]}"
fi
echo "total: $passed_total passed, $failed_total failed"
[ ${#failed_steps[@]} -eq 0 ]
