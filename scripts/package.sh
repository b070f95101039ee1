#!/usr/bin/env bash
# Makes the archives users unpack, from a fresh clone as well as from a
# checkout that has built before, and says where each lies:
#
#   Keyfold-<version>-windows.zip    Keyfold/ (Keyfold.cdl64, Keyfold.cdl,
#                                    res/), keyfold-host.exe, USER_GUIDE.md
#   Keyfold-<version>-linux.tar.gz   the same with the Linux library and host
#
# each holding one folder of its own name, Keyfold-<version>-<system>/.
# Only what the archives hold is built, in trees of their own (presets
# package-linux, package-windows-x86 and package-windows-x64, in
# build/<preset>): no tests, no benchmark. The Windows archive carries the
# 32-bit Keyfold.cdl beside the 64-bit library, so the 32-bit tree builds
# its plug-in first. Installs what is missing first (the compilers and the
# libraries keyfold-host links).
#
# usage: scripts/package.sh [--trees DIR] [linux] [windows]
#   linux, windows  the archives to make; both when none is named
#   --trees DIR     the build trees in DIR/<preset> instead of build/
set -euo pipefail
cd "$(dirname "$0")/.."

trees=build
systems=()
while [ $# -gt 0 ]; do
  case $1 in
    --trees)
      [ $# -ge 2 ] || { echo "package.sh: --trees needs a folder" >&2; exit 2; }
      trees=$2
      shift 2
      ;;
    linux | windows)
      systems+=("$1")
      shift
      ;;
    *)
      echo "package.sh: unknown argument '$1' (usage: scripts/package.sh [--trees DIR] [linux] [windows])" >&2
      exit 2
      ;;
  esac
done
[ ${#systems[@]} -gt 0 ] || systems=(linux windows)
mkdir -p "$trees"
trees=$(cd "$trees" && pwd)

step() { printf '==> %s\n' "$*"; }

packages=(cmake ninja-build)
for system in "${systems[@]}"; do
  case $system in
    linux) packages+=(g++ pkg-config libtiff-dev libedit-dev libicu-dev) ;;
    windows) packages+=(g++-mingw-w64-x86-64 g++-mingw-w64-i686) ;;
  esac
done
step "checking the packages the archives need"
scripts/install-deps.sh --only "${packages[@]}"

# tree <preset> [-DNAME=VALUE...]: configures the preset's tree in $trees
# unless it is configured already.
tree() {
  local preset=$1
  shift
  if [ -f "$trees/$preset/CMakeCache.txt" ]; then
    step "$trees/$preset is configured"
  else
    step "configuring $trees/$preset (preset $preset)"
    cmake --preset "$preset" -B "$trees/$preset" "$@" >/dev/null
  fi
}

# archive <tree>: the archive the tree's package target made.
archive() {
  local made
  made=$(find "$1" -maxdepth 1 -name 'Keyfold-*-*.zip' -o -maxdepth 1 -name 'Keyfold-*-*.tar.gz' | sort | tail -1)
  [ -n "$made" ] || { echo "package.sh: $1 made no archive" >&2; exit 1; }
  echo "$made"
}

made=()
for system in "${systems[@]}"; do
  case $system in
    linux)
      tree package-linux
      step "building the Linux archive"
      cmake --build "$trees/package-linux" --target package
      made+=("the Linux archive: $(archive "$trees/package-linux")")
      ;;
    windows)
      tree package-windows-x86
      step "building the 32-bit plug-in"
      cmake --build "$trees/package-windows-x86" --target Keyfold
      tree package-windows-x64 -DKEYFOLD_WINDOWS_X86_BUILD="$trees/package-windows-x86"
      step "building the Windows archive"
      cmake --build "$trees/package-windows-x64" --target package
      made+=("the Windows archive: $(archive "$trees/package-windows-x64")")
      ;;
  esac
done
printf '%s\n' "${made[@]}"
