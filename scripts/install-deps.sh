#!/usr/bin/env bash
# Installs the Debian packages that the builds and tests need, only those
# that are missing. Needs root (or sudo) when anything is missing.
set -euo pipefail

packages=(
  cmake g++ make libgtest-dev libtiff-dev
  g++-multilib g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 qemu-user
  libbenchmark-dev
  clang-14 libclang-rt-14-dev libfuzzer-14-dev valgrind
)
# Further packages a caller asks for, e.g. the cross toolchains.
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
