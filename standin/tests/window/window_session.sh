#!/usr/bin/env bash
# keyfold-host.exe --window under Wine, on an X server of its own (Xvfb),
# through window_session.script: the sub-menu with its check mark, saving
# "Rig v1.2" in the dialog, a refused name with the dialog still open, the
# overwrite question, storing the start-up set, a load that fails and
# saving "Été modèle", a name beyond ASCII. The script checks each step through the window's own controls (its expect
# lines) and photographs it; this test then checks that the session ended
# well and that every screenshot is a picture of the window.
#
#   window_session.sh <keyfold-host.exe> <plug-in folder> <wine prefix> [IMAGES]
#
# The prefix is the window tests' own, made on first use: there Wine draws
# its own desktop (title bars, a plain background) at a fixed size, which a
# prefix shared with the console tests must not. With IMAGES, the three
# pictures the README shows are copied into that folder after a run that
# passed.
set -uo pipefail
# keyfold-host shows the plug-in's texts in English whatever the machine's
# locale says.
unset LC_ALL LC_MESSAGES
export LANG=C.UTF-8
program=$(realpath -- "$1") plugin=$(realpath -- "$2") prefix=$(realpath -m -- "$3")
images=${4:+$(realpath -m -- "$4")}
here=$(cd "$(dirname "$0")" && pwd)

# The window's size (main_window.cpp), inside Wine's desktop.
window_size=720x480
desktop_size=800x600

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
if [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; then
  wine=$(command -v wine64) && wineserver=$(command -v wineserver) || {
    echo "window_session.sh: 64-bit Wine is not installed (scripts/install-deps.sh installs it)"
    exit 1
  }
fi
command -v Xvfb >/dev/null || {
  echo "window_session.sh: Xvfb is not installed (scripts/install-deps.sh installs xvfb)"
  exit 1
}
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

work=$(mktemp -d)
xvfb=""
finish() {
  # Wine's programs of this prefix end with the server, before their X
  # server goes.
  "$wineserver" -k 2>/dev/null
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$work"
}
trap finish EXIT

# One run at a time in the prefix: its programs all show on the X server of
# the run that started its wineserver. Nothing started here keeps the lock.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
"$wineserver" -k 2>/dev/null
if [ ! -f "$prefix/.keyfold-window-desktop" ]; then
  echo "making the Wine prefix $prefix"
  (
    unset DISPLAY
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-
    # Wine finds its own fonts here, Marlett among them, with which it draws
    # the buttons of every title bar.
    cp /usr/share/wine/fonts/marlett.ttf /usr/share/wine/fonts/tahoma*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null
    "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Keyfold /f </dev/null >/dev/null 2>&1 9>&-
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Keyfold /d "$desktop_size" /f </dev/null >/dev/null 2>&1 9>&-
    "$wineserver" -w 9>&-
  ) && touch "$prefix/.keyfold-window-desktop"
fi

# An X server of the test's own, on a display it finds free and names.
Xvfb -displayfd 8 -screen 0 1024x768x24 -nolisten tcp 8>"$work/display" 9>&- 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "FAIL: Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# The user folder holds a file that is no set, for the load that fails;
# --complete adds what a new folder gets.
mkdir "$work/user"
printf 'not a set\n' >"$work/user/broken.shortcut"
cd "$work"
started=$SECONDS
"$wine" "$program" --window --complete --plugin "Z:$plugin" --user-folder "Z:$work/user" \
  --script "Z:$here/window_session.script" >transcript.txt 2>errors.txt 9>&-
status=$?
echo "the session took $((SECONDS - started)) s on display $DISPLAY"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
if [ "$status" -ne 0 ]; then
  fail "keyfold-host ended with status $status"
  cat transcript.txt errors.txt
fi
[ -f "user/shortcuts/Rig v1.2.shortcut" ] || fail "the set Rig v1.2 was not saved"
[ -f "user/shortcuts/Été modèle.shortcut" ] || fail "the set Été modèle was not saved"

# Every screenshot the script asks for was written, and is a picture of the
# window of the window's size.
mapfile -t shots < <(sed -n 's/^screenshot //p' "$here/window_session.script")
for shot in "${shots[@]}"; do
  grep -qxF "screenshot: $shot ($window_size)" transcript.txt || fail "no screenshot $shot of the window's size"
done
python3 "$here/png_check.py" "$window_size" "${shots[@]}" || fail "screenshots that are not pictures of the window"

# A script that ends with the dialog open: the host cancels it, saves
# nothing, and the script has failed.
mkdir second
printf 'pick 1000\ntype Unsaved\n' >second/ends-open.script
"$wine" "$program" --window --plugin "Z:$plugin" --user-folder "Z:$work/second/user" \
  --script "Z:$work/second/ends-open.script" >second/transcript.txt 2>&1 9>&-
status=$?
[ "$status" -eq 1 ] || fail "a script that ends with the dialog open ended with status $status, not 1"
grep -qF "error: the script ends while the dialog is open" second/transcript.txt ||
  fail "a script that ends with the dialog open is not told so: $(cat second/transcript.txt)"
grep -qxF "dialog: press Cancel" second/transcript.txt || fail "the dialog left open was not cancelled"
[ ! -e second/user/shortcuts/Unsaved.shortcut ] || fail "the dialog left open saved its set"

if [ "$failures" -eq 0 ] && [ -n "$images" ]; then
  mkdir -p "$images"
  cp submenu.png save-as.png overwrite.png "$images/"
  echo "copied submenu.png, save-as.png and overwrite.png to $images"
fi
[ "$failures" -eq 0 ] && echo "PASS: the window session, ${#shots[@]} screenshots"
[ "$failures" -eq 0 ]
