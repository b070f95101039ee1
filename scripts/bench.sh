#!/usr/bin/env bash
# Builds keyfold-bench fully optimised (preset bench, build/bench) and runs
# it: the cost of building the Shortcuts sub-menu against the cost of
# listing the sets folder, at 100, 10,000 and 100,000 saved sets. Not part
# of the tests.
#
#   scripts/bench.sh [--sizes=N,N,...] [Google Benchmark options]
#
# By default each measurement is repeated nine times, the repetitions of the
# three workloads interleaved at random, and the report uses the least time
# of each; options given here come after the defaults and override them.
# The folders are made under $TMPDIR (or /tmp) and removed afterwards; the
# sets are empty files, and making the largest folder takes a few seconds.
# Run it on a quiet machine: other work on the same cores skews the times.
# KEYFOLD_BENCH_BUILD=<folder> builds and runs in that folder instead of
# the preset's build/bench.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
if [ -n "${KEYFOLD_BENCH_BUILD:-}" ]; then
  # A build folder of the caller's own, configured for Release if new.
  build="$KEYFOLD_BENCH_BUILD"
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j2 --target keyfold-bench
else
  build=build/bench
  cmake --preset bench >/dev/null
  cmake --build --preset bench
fi

defaults=(
  --benchmark_repetitions=9
  --benchmark_enable_random_interleaving=true
  --benchmark_min_time=0.1
)
exec "$build/tools/bench/keyfold-bench" "${defaults[@]}" "$@"
