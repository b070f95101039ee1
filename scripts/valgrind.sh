#!/usr/bin/env bash
# valgrind memcheck over the contract tests: builds them in the linux-x64
# tree (no sanitizers, which valgrind cannot run beside) and runs the whole
# program under memcheck. Any memory error, or memory definitely or
# indirectly lost, fails the run. Not part of scripts/test.sh, which runs
# the same tests under AddressSanitizer instead.
#
#   scripts/valgrind.sh [GTEST_FILTER]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset linux-x64 >/dev/null
cmake --build --preset linux-x64 --target contract_tests
valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect \
  --track-origins=yes \
  build/linux-x64/tests/contract_tests --gtest_filter="${1:-*}"
