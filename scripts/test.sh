#!/usr/bin/env bash
# Builds every target and runs every test this machine can run:
#   linux-x64    native; the Linux archive is made (by the tree, and by
#                scripts/package.sh on fresh trees), unpacked and run
#   linux-x86    32-bit; the tests run under qemu-i386
#   windows-x86  built and checked (the PE checks of its DLL and of
#                keyfold-host.exe); nothing 32-bit for Windows can run here,
#                so its test programs are not run
#   windows-x64  the tests run under Wine, keyfold-host.exe's end-to-end
#                tests too; the Windows archive, which takes Keyfold.cdl from
#                the windows-x86 tree built just before (and, made by
#                scripts/package.sh, from a 32-bit tree of its own), is made,
#                unpacked and its host run through a session
#   sanitize     the whole suite once more under AddressSanitizer and
#                UndefinedBehaviorSanitizer (any report fails its test)
#   fuzz         a minute of fuzzing whole sessions from the seed corpus
# Installs what is missing first. A step that fails does not stop the
# others. Every step, and the total on the last line, counts its tests as
# passed, failed, skipped (the test itself said it does not apply here) and
# not run (disabled: built for a target this machine cannot run). CTest's own
# summary line counts a skipped test as passed and leaves a disabled one
# out, so the counts are read from its lists of tests that failed or did not
# run.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh || exit 1

# A failing test shows its own output, so that a run's log tells why.
export CTEST_OUTPUT_ON_FAILURE=1

summaries=()
failed_steps=()
totals=(0 0 0 0)  # passed failed skipped not-run
# What a step's passed tests are, where that is not the whole suite.
declare -A passed_are=([windows-x86]="the PE checks alone")

# count_tests <log>: "<passed> <failed> <skipped> <not run>" from the last
# CTest summary in the log, or nothing when there is none. After CTest's
# "N% tests passed, F tests failed out of M" come the lists "The following
# tests did not run:" (entries ending "(Skipped)" or "(Disabled)") and "The
# following tests FAILED:"; M counts the skipped tests, not the disabled.
count_tests() {
  awk '
    /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/ {
      found = 1; failed = $4; total = $NF; skipped = 0; disabled = 0; list = ""
      next
    }
    !found { next }
    /^The following tests did not run:/ { list = "not run"; next }
    /^The following tests FAILED:/ { list = "failed"; next }
    /^[ \t]*$/ { list = ""; next }
    list == "not run" && /\(Skipped\)$/ { skipped++ }
    list == "not run" && /\(Disabled\)$/ { disabled++ }
    END { if (found) print total - failed - skipped, failed, skipped, disabled }
  ' "$1"
}

# Every tree builds and tests with all of the machine's cores; the presets
# leave the number of jobs to these.
cores=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$cores}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$cores}

logs=$(mktemp -d)
lanes=()
trap 'rm -rf "$logs"' EXIT
trap '[ ${#lanes[@]} -eq 0 ] || kill -- "${lanes[@]}" 2>/dev/null; exit 130' INT TERM

# run_step <name> <command...>: runs a step into its own log and notes its
# exit status and seconds there, for report_step.
run_step() {
  local name=$1
  shift
  local started=$SECONDS
  "$@" >"$logs/$name.log" 2>&1
  echo "$? $((SECONDS - started))" >"$logs/$name.done"
}

# report_step <name>: shows a finished step's output and counts its tests. A
# step without a test summary (it did not build, or CTest could not list its
# tests) counts as failed.
report_step() {
  local name=$1 status seconds counts line
  read -r status seconds <"$logs/$name.done"
  echo "==== $name"
  cat "$logs/$name.log"
  counts=$(count_tests "$logs/$name.log")
  if [ -n "$counts" ]; then
    local -a n
    read -r -a n <<<"$counts"
    for i in 0 1 2 3; do totals[i]=$((totals[i] + n[i])); done
    line="${n[0]} passed${passed_are[$name]:+ (${passed_are[$name]})}, ${n[1]} failed, ${n[2]} skipped, ${n[3]} not run"
  else
    line="no test summary"
    status=1
  fi
  [ "$status" -eq 0 ] || failed_steps+=("$name")
  summaries+=("$(printf '%-12s %s (%ss)' "$name:" "$line" "$seconds")")
}

# preset <name>: configure, build and test one preset.
preset() {
  cmake --preset "$1" >/dev/null &&
    cmake --build --preset "$1" &&
    ctest --preset "$1"
}

# The steps, in the order they are reported, each with its lane on a small
# machine and with 8 cores or more. The presets are trees of their own, so
# they build and test side by side, in lanes that each run their steps one
# after another, in this order: the Windows tests wait on Wine much of the
# time and the fuzzing runs on one core, so the other lanes' compilers fill
# the cores meanwhile. windows-x64 runs after windows-x86 in one lane because
# its archive takes Keyfold.cdl from the windows-x86 tree. On a small
# machine two lanes keep the cores busy without crowding them; with more
# cores the sanitizer pass and the fuzzing get a lane of their own.
# A further step is a row here, so that it is run, shown and counted.
step_rows=(
  #            small    8 cores
  "linux-x64   linux    linux"
  "linux-x86   linux    linux"
  "windows-x86 windows  windows"
  "windows-x64 windows  windows"
  "sanitize    linux    checks"
  "fuzz        windows  checks"
)
lane() {
  local name
  for name in "$@"; do run_step "$name" preset "$name"; done
}
steps=()
declare -A lane_steps=()
for row in "${step_rows[@]}"; do
  read -r name small wide <<<"$row"
  steps+=("$name")
  if [ "$cores" -ge 8 ]; then lane_name=$wide; else lane_name=$small; fi
  lane_steps[$lane_name]+=" $name"
done
echo "building and testing ${steps[*]} side by side on $cores cores; each step's output follows once it is done"
for lane_name in "${!lane_steps[@]}"; do
  # shellcheck disable=SC2086  # the lane's steps, one word each
  lane ${lane_steps[$lane_name]} & lanes+=($!)
done

# Each step is shown as soon as it and every step before it are done.
for name in "${steps[@]}"; do
  until [ -f "$logs/$name.done" ]; do sleep 1; done
  report_step "$name"
done
wait

echo "==== summary"
printf '%s\n' "${summaries[@]}"
echo "(windows-x86: 32-bit Windows programs cannot run here, so its passed tests are the PE checks"
echo " of its DLL and keyfold-host.exe, and its test programs are among the tests not run)"
if [ ${#failed_steps[@]} -gt 0 ]; then
  echo "failed steps: ${failed_steps[*]}"
fi
echo "total: ${totals[0]} passed, ${totals[1]} failed, ${totals[2]} skipped, ${totals[3]} not run"
[ ${#failed_steps[@]} -eq 0 ]
