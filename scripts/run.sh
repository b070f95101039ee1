#!/usr/bin/env bash
# Builds the plug-in and the stand-in host, then starts a session on the
# sandbox user folder (sandbox/ in the checkout). Arguments go to keyfold-host.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset linux-x64 >/dev/null
cmake --build --preset linux-x64
exec build/linux-x64/standin/keyfold-host --user-folder sandbox "$@"
