#!/usr/bin/env bash
# Renews the README's pictures of keyfold-host's window, in docs/images/:
# builds keyfold-host.exe and the plug-in (preset windows-x64), runs the
# window sessions (tests/keyfold-host/window/window_session.sh) under Wine on an
# X server of its own, and copies their screenshots there: the sub-menu with
# its check mark, the save-as dialog, the overwrite question, the sub-menu
# with the entry that restores a previous version and its question in
# English, and the sub-menus and the dialog in German, Japanese and Korean,
# in the plug-in's own translations. Installs what is missing first (as
# root, or with sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --only cmake ninja-build g++-mingw-w64-x86-64 wine wine64 xvfb python3 \
  locales fontconfig fonts-noto-cjk fonts-wqy-microhei fonts-symbola
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 --target keyfold-host
bash tests/keyfold-host/window/window_session.sh build/windows-x64/tools/keyfold-host/keyfold-host.exe \
  "$PWD/build/windows-x64/Keyfold" "$PWD/build/windows-x64/tests/keyfold-host/window-long-texts/strings_de" \
  "$PWD/build/windows-x64/wine-window-prefix" "$PWD/docs/images"
