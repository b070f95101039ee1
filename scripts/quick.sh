#!/usr/bin/env bash
# The quick suite, for the loop of editing, building and testing: builds the
# linux-x64 tree (configuring it first when it is new) and runs its native
# suites but for their long runs, with all of the machine's cores.
#
# What it leaves out is the `quick` test preset's (CMakePresets.json): the
# hardening suite (whole sessions again with every allocation, value and
# service failing in turn), the archives (package.) and keyfold-host's
# memory tests. scripts/test.sh runs those too, on every target.
#
# Arguments go to ctest: scripts/quick.sh -L contract, -R ..., -N.
set -euo pipefail
cd "$(dirname "$0")/.."

cores=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$cores}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$cores}

[ -f build/linux-x64/CMakeCache.txt ] || cmake --preset linux-x64 >/dev/null
cmake --build --preset linux-x64
exec ctest --preset quick "$@"
