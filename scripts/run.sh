#!/usr/bin/env bash
# Builds the plug-in and the stand-in host, then starts a session on the
# sandbox user folder (sandbox/ in the checkout). Arguments go to keyfold-host.
#
# Only what running needs is installed and built: the compiler, CMake,
# pkg-config, libtiff, libedit (the prompt's line editing) and ICU (the
# order in which sets are listed); the plug-in,
# its resources and keyfold-host (preset `run`, in build/run). The tests,
# their toolchains and the benchmark are scripts/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '==> %s\n' "$*"; }

started=$SECONDS
step "checking the packages keyfold-host needs"
scripts/install-deps.sh --only cmake ninja-build g++ pkg-config libtiff-dev libedit-dev libicu-dev
if [ -f build/run/CMakeCache.txt ]; then
  step "build/run is configured; building what changed"
else
  step "configuring build/run (preset run: the plug-in and keyfold-host)"
  cmake --preset run >/dev/null
fi
step "building the plug-in and keyfold-host"
cmake --build --preset run
step "ready in $((SECONDS - started)) s; starting keyfold-host on sandbox/"
exec build/run/tools/keyfold-host/keyfold-host --user-folder sandbox "$@"
