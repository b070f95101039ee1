#!/usr/bin/env bash
# keyfold-host.exe --window under Wine, on an X server of its own (Xvfb).
# First in English, through window_session.script: saving a set with a
# Japanese name, the sub-menu with its check mark, saving "Rig v1.2" in the
# dialog, a refused name with the dialog still open, the overwrite
# question, the restore of the set's previous version and its undoing, the
# standard set that cannot be loaded and its previous version loaded
# instead, storing the start-up set, a load that fails, and saving
# "Été modèle". Then through window_languages.script with the plug-in's own
# texts in German (--language de) and in Japanese, Korean and Simplified
# Chinese (each from LANG alone, as a user of that language starts it), and
# once more in German with long texts in place of the plug-in's: titles,
# captions and menu entries wider than any of its own translations. The
# scripts check each step through the window's own controls (their expect
# lines, `expect fits` among them) and photograph it; this test then checks
# that each session ended well in its language, that the texts with Han
# characters were drawn in a face of their language (the Japanese name of
# the English session in the Japanese one), and that every screenshot is a
# picture of the window. Last, two sessions that must fail: one that ends
# with the dialog open, and one whose sub-menu shows a character no font
# draws.
#
#   window_session.sh <keyfold-host.exe> <plug-in folder> <long German texts> <wine prefix> [IMAGES]
#
# The long German texts are a folder with a strings.str and a dialogs.str,
# which stand in for the plug-in's res/strings_de on a copy of its folder.
#
# The prefix is the window tests' own, made on first use and again when
# the way it is made has changed: there Wine draws
# its own desktop (title bars, a plain background) at a fixed size, which a
# prefix shared with the console tests must not, and finds the faces that
# stand for Windows' own in each language. With IMAGES, the pictures
# the README shows are copied into that folder after a run that passed.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/shell_test.sh" window_session
source "$here/../environment_words.sh"
program=$(realpath -- "$1") plugin=$(realpath -- "$2") long_texts=$(realpath -- "$3") prefix=$(realpath -m -- "$4")
images=${5:+$(realpath -m -- "$5")}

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
# Wine finds the system's fonts through fontconfig. The texts in Japanese,
# Korean and Chinese need a face of each language, which the window picks by
# the language, and the Windows faces that Wine's own dialogs ask for in each
# language's locale (MS Shell Dlg is MS UI Gothic, Gulim or SimSun there)
# are made to stand for them in the prefix, as the user guide tells a Linux
# user to (packaging/USER_GUIDE.md).
declare -A face_of=([ja_JP]="Noto Sans CJK JP" [ko_KR]="Noto Sans CJK KR" [zh_CN]="Noto Sans CJK SC")
declare -A windows_face_of=([ja_JP]="MS UI Gothic" [ko_KR]="Gulim" [zh_CN]="SimSun")
for locale in "${!face_of[@]}"; do
  fc-list -f '%{family}\n' | tr ',' '\n' | grep -qxF "${face_of[$locale]}" || {
    echo "window_session.sh: the font ${face_of[$locale]} is not installed (scripts/install-deps.sh installs fonts-noto-cjk)"
    exit 1
  }
done
# Every name of every installed family that has Han characters, each on a
# line: what a session must not draw in but for its language's face.
han_faces=$(fc-list -f '%{family}\n' ':lang=zh-cn' | tr ',' '\n' | sort -u; printf '%s\n' "${windows_face_of[@]}")
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

work=$root
xvfb=""
end_servers() {
  # Wine's programs of this prefix end with the server, before their X
  # server goes.
  "$wineserver" -k 2>/dev/null
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$work"
}
trap end_servers EXIT

# One run at a time in the prefix: its programs all show on the X server of
# the run that started its wineserver. Nothing started here keeps the lock.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
"$wineserver" -k 2>/dev/null
replacements=()
for locale in "${!windows_face_of[@]}"; do replacements+=("${windows_face_of[$locale]}=${face_of[$locale]}"); done
recipe="desktop $desktop_size, Marlett, faces ${replacements[*]}"
if [ "$(cat "$prefix/.keyfold-window-prefix" 2>/dev/null)" != "$recipe" ]; then
  # Only a prefix this test made (its mark says how, or that it was being
  # made) is made anew, never another folder given by mistake.
  if [ -f "$prefix/.keyfold-window-prefix" ]; then
    rm -rf "$prefix"
  elif [ -n "$(ls -A "$prefix" 2>/dev/null)" ]; then
    echo "window_session.sh: $prefix holds files of another prefix or program; name another folder"
    exit 1
  fi
  echo "making the Wine prefix $prefix"
  mkdir -p "$prefix" && printf 'being made' >"$prefix/.keyfold-window-prefix"
  (
    unset DISPLAY
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-
    # Wine draws the buttons of every title bar with its own Marlett, which
    # it finds here. Its Tahoma stays out, as from a stock prefix: found, it
    # would be the dialogs' face (MS Shell Dlg) in every locale, where
    # without it each locale's is a face of that locale's language.
    cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null
    "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Keyfold /f </dev/null >/dev/null 2>&1 9>&-
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Keyfold /d "$desktop_size" /f </dev/null >/dev/null 2>&1 9>&-
    for replacement in "${replacements[@]}"; do
      "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${replacement%%=*}" /d "${replacement#*=}" /f \
        </dev/null >/dev/null 2>&1 9>&-
    done
    "$wineserver" -w 9>&-
  ) && printf '%s' "$recipe" >"$prefix/.keyfold-window-prefix"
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

cd "$work"

# Wine takes the user's language from LANG only when the C library has
# that locale: they are made for this run.
export LOCPATH=$work/locales
mkdir -p "$LOCPATH"
for locale in "${!face_of[@]}"; do
  localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" 2>/dev/null
  [ -d "$LOCPATH/$locale.UTF-8" ] ||
    fail "localedef could not make the locale $locale.UTF-8 (scripts/install-deps.sh installs locales)"
done

# session FOLDER PLUGIN SCRIPT LANGUAGE [ENV... --] [ARGUMENT...]: SCRIPT
# in the window on PLUGIN, from FOLDER, whose user folder holds a file that
# is no set, for the load that fails, and a standard set that is no set
# either, with a previous version of 3 bindings, for the load that offers it
# (--complete adds the host's table), with the environment ENV and
# ARGUMENTs. The session must end well,
# name LANGUAGE as its language (the code and where it came from), and
# write each screenshot the script asks for, a picture of the window of
# the window's size.
session() {
  local name=$1 folder=$work/$1 from=$2 script=$3 language=$4
  shift 4
  local environment arguments
  split_environment "$@"
  mkdir -p "$folder/user/shortcuts"
  printf 'not a set\n' >"$folder/user/broken.shortcut"
  printf 'not a set\n' >"$folder/user/shortcuts/standard.shortcut"
  printf 'KEYFOLD-SHORTCUTS 1\nCtrl+N\tNew Scene\nCtrl+O\tOpen Scene\nCtrl+S\tSave Scene\nEND 3\n' \
    >"$folder/user/shortcuts/standard.shortcut.previous"
  local started=$SECONDS status=0
  (
    cd "$folder" &&
      env "${environment[@]}" "$wine" "$program" --window --complete --plugin "Z:$from" --user-folder "Z:$folder/user" \
        --script "Z:$script" "${arguments[@]}" >transcript.txt 2>errors.txt 9>&-
  ) || status=$?
  echo "$name: the session took $((SECONDS - started)) s"
  if [ "$status" -ne 0 ]; then
    fail "keyfold-host in $name ended with status $status"
    cat "$folder/transcript.txt" "$folder/errors.txt"
  fi
  grep -qxF "keyfold-host: language: $language" "$folder/transcript.txt" ||
    fail "$name: the session does not say \"language: $language\""
  local shots
  mapfile -t shots < <(sed -n 's/^screenshot //p' "$script")
  for shot in "${shots[@]}"; do
    grep -qxF "screenshot: $shot ($window_size)" "$folder/transcript.txt" ||
      fail "$name: no screenshot $shot of the window's size"
  done
  (cd "$folder" && python3 "$here/png_check.py" "$window_size" "${shots[@]}") ||
    fail "$name: screenshots that are not pictures of the window"
}

# drawn_in SESSION [FACE]: of the families with Han characters, the window
# of SESSION drew its texts (as its `expect fits` lines name their fonts) in
# FACE alone, or in none.
drawn_in() {
  local name=$1 want=${2:-} named
  named=$(sed -n 's/^expect: every text fits and has its glyphs ([0-9]* texts, in \(.*\))$/\1/p' \
    "$work/$name/transcript.txt" | sed 's/, /\n/g' | sort -u | grep -xF "$han_faces")
  [ "$named" = "$want" ] ||
    fail "$name: of the faces with Han characters, the texts are drawn in [$(printf '%s' "$named" | tr '\n' ';')]," \
      "not [$want]"
}

echo "on display $DISPLAY"
session en "$plugin" "$here/window_session.script" "us (from the user's interface languages en-US)"
for name in "リグ 第2版" "Rig v1.2" "Été modèle"; do
  [ -f "en/user/shortcuts/$name.shortcut" ] || fail "the set $name was not saved"
done
# The Japanese name, in the English window, in the Japanese face.
drawn_in en "${windows_face_of[ja_JP]}"
session de "$plugin" "$here/window_languages.script" "de (from --language)" --language de
drawn_in de
# Each East Asian language from LANG alone, as a user of it starts the
# host, its Han characters in its own face.
session jp "$plugin" "$here/window_languages.script" "jp (from the user's interface languages ja-JP)" \
  LANG=ja_JP.UTF-8 --
drawn_in jp "${windows_face_of[ja_JP]}"
session kr "$plugin" "$here/window_languages.script" "kr (from the user's interface languages ko-KR)" \
  LANG=ko_KR.UTF-8 --
drawn_in kr "${windows_face_of[ko_KR]}"
session cn "$plugin" "$here/window_languages.script" "cn (from the user's interface languages zh-CN)" \
  LANG=zh_CN.UTF-8 --
drawn_in cn "${windows_face_of[zh_CN]}"
# The long texts, on a copy of the plug-in folder.
mkdir long-de
cp -r "$plugin" long-de/plugin
cp "$long_texts/strings.str" "$long_texts/dialogs.str" long-de/plugin/res/strings_de/
session long-de "$work/long-de/plugin" "$here/window_languages.script" "de (from --language)" --language de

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

# A sub-menu with a character beyond the Basic Multilingual Plane, which
# GDI's glyph lookup finds in no font (and Wine draws as two boxes), beside
# a symbol of the plane that an installed font has: the check names the
# first, and the script fails; the second is drawn in a font that has it.
mkdir -p third/user/shortcuts
clapper=$'\xf0\x9f\x8e\xac'  # U+1F3AC in UTF-8
star=$'\xe2\xad\x90'  # U+2B50
printf 'KEYFOLD-SHORTCUTS 1\nEND 0\n' >"third/user/shortcuts/$clapper Take.shortcut"
printf 'KEYFOLD-SHORTCUTS 1\nEND 0\n' >"third/user/shortcuts/$star Star.shortcut"
printf 'menu\nexpect fits\n' >third/emoji.script
"$wine" "$program" --window --complete --plugin "Z:$plugin" --user-folder "Z:$work/third/user" \
  --script "Z:$work/third/emoji.script" >third/transcript.txt 2>&1 9>&-
status=$?
[ "$status" -eq 1 ] || fail "a sub-menu with an emoji passed expect fits (status $status)"
grep -qF "\"$clapper Take\": U+1F3AC \"$clapper\" has no glyph in" third/transcript.txt ||
  fail "expect fits does not name the emoji without a glyph: $(cat third/transcript.txt)"
! grep -qF "$star Star\":" third/transcript.txt || fail "the symbol has no glyph: $(cat third/transcript.txt)"

if [ "$failures" -eq 0 ] && [ -n "$images" ]; then
  mkdir -p "$images"
  cp en/submenu.png en/save-as.png en/overwrite.png en/submenu-restore.png en/restore.png "$images/"
  for language in de jp kr; do
    cp "$language/submenu.png" "$images/submenu-$language.png"
    cp "$language/save-as.png" "$images/save-as-$language.png"
    cp "$language/submenu-restore.png" "$images/submenu-restore-$language.png"
  done
  echo "copied submenu.png, save-as.png, overwrite.png, submenu-restore.png, restore.png and the sub-menus and dialog in de, jp and kr to $images"
fi
conclude "the window sessions in English, German, Japanese, Korean and Chinese, and on long German texts"
