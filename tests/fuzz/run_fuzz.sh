#!/usr/bin/env bash
# Fuzzes whole plug-in sessions for a while, starting from the seed corpus.
#
#   tests/fuzz/run_fuzz.sh FUZZER CORPUS [SECONDS]
#
# FUZZER is build/fuzz/tests/fuzz/keyfold_fuzz, CORPUS the seed folder (tests/fuzz/corpus),
# SECONDS the time to fuzz (default: $KEYFOLD_FUZZ_SECONDS, else 60). The
# seeds are copied into a temporary folder, so the run leaves the
# repository as it was; the inputs it found are thrown away with it. An
# input that breaks the plug-in is kept as crash-<hash> (or leak-, timeout-)
# in $KEYFOLD_FUZZ_ARTIFACTS (default: build/fuzz/tests/fuzz/artifacts/ beside the
# fuzzer), and the exit status is not 0. The dictionary the build writes
# beside the fuzzer (functions.dict, the names a refusal takes) is used when
# it is there.
set -euo pipefail

fuzzer=$1
corpus=$2
seconds=${3:-${KEYFOLD_FUZZ_SECONDS:-60}}
artifacts=${KEYFOLD_FUZZ_ARTIFACTS:-$(dirname "$fuzzer")/artifacts}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$corpus"/. "$work/"
mkdir -p "$artifacts"

echo "fuzzing for ${seconds}s from $(ls "$corpus" | wc -l) seeds; artifacts in $artifacts"
dictionary=()
[ -f "$(dirname "$fuzzer")/functions.dict" ] && dictionary=(-dict="$(dirname "$fuzzer")/functions.dict")
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=30 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "${dictionary[@]}" "$work"
