#!/usr/bin/env bash
# Installs the Debian packages that the builds and tests need, only those
# that are missing. Needs root (or sudo) when anything is missing.
#
#   scripts/install-deps.sh [PACKAGE...]         everything the tests need, and
#                                                 the packages named
#   scripts/install-deps.sh --only PACKAGE...    just the packages named
set -euo pipefail

if [ "${1:-}" = "--only" ]; then
  shift
  packages=("$@")
else
  packages=(
    cmake ninja-build g++ pkg-config libgtest-dev libtiff-dev libedit-dev
    g++-multilib g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 qemu-user
    libbenchmark-dev libicu-dev xvfb python3 unicode-data locales fontconfig fonts-noto-cjk fonts-wqy-microhei fonts-symbola
    clang-14 libclang-rt-14-dev libfuzzer-14-dev valgrind
  )
  packages+=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing ${#missing[@]} missing package(s): ${missing[*]}"
echo "  updating the package lists..."
$sudo apt-get update -qq
echo "  installing; each package is shown as it is set up..."
# The pipeline fails with apt-get (pipefail); the filter only thins its output.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}" |
  { grep -E --line-buffered '^Setting up' || true; }
echo "  installed."
