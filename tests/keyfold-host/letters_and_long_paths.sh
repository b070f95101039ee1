#!/usr/bin/env bash
# Names in Latin with accents, Greek, Cyrillic, Chinese and Japanese (one
# as long as the dialog takes), and with an emoji (a letter outside
# UTF-16's first plane), end to end through
# keyfold-host: each is saved through the dialog, listed in the sub-menu
# (`menu`) and loaded from it (`pick`); a set whose folder and file name
# hold such letters is chosen in the file selector (`choose`) and loaded,
# and a broken one is refused with its first fault. Every report of the
# host (`host:`), every answer of the file selector and every call in the
# trace must hold the names' exact UTF-8 bytes.
#
# Each of these runs in two user folders, one at a short path and one so
# deeply nested that its sets folder's path is longer than Windows' MAX_PATH
# (260 characters), and with the script given in two ways: as a file
# (--script FILE) and piped (--script -). A first session saves and lists,
# a second one, which opens the existing folder, loads and chooses.
#
# usage: letters_and_long_paths.sh KEYFOLD_HOST PLUGIN_DIR
# The same expectations hold for the Linux program and for keyfold-host.exe
# under Wine (through its wrapper, which gives paths back in the Linux form).
source "$(dirname "$0")/../support/shell_test.sh" letters_and_long_paths

host=$(realpath "$1")
plugin=$(realpath "$2")

names=(
  "Été modèle"
  "Ελληνικά πλήκτρα"
  "Раскладка Блендера"
  "快捷键 ショートカット"
  "Rig 🎬 v2"
  # The longest name the dialog takes in Japanese: 79 letters, 237 bytes,
  # whose writer's temporary must still fit a name's 255 bytes.
  "$(for i in $(seq 79); do printf '鍵'; done)"
)
chosen_folder="Выбор 選択"
chosen_name="Éclairage 💡"
broken_name="Сломан 壊れ 😀"
# The second line is not a binding: the first fault the host reports.
broken_content=$'KEYFOLD-SHORTCUTS 1\nR Rotate\nEND 1\n'

short=$root/short
deep=$root/deep
for level in 1 2 3 4 5 6 7 8; do deep+="/Уровень $level — レベル $level — a folder nested deeper"; done
# Its length as Windows counts it, in UTF-16 units.
deep_length=$(($(printf '%s' "$deep" | iconv -f UTF-8 -t UTF-16LE | wc -c) / 2))
if [ "$deep_length" -le 260 ]; then
  echo "letters_and_long_paths: the deep folder's path is only $deep_length characters"
  exit 1
fi


# run <script file> <mode> <transcript> <trace>: the host on $user, started
# in $root (no deeper: a program's current folder is held to MAX_PATH), with
# the script as a file or piped.
run() {
  local status=0
  if [ "$2" = file ]; then
    (cd "$root" && "$host" --plugin "$plugin" --user-folder "$user" --script "$1" --trace "$4") >"$3" 2>&1 ||
      status=$?
  else
    (cd "$root" && "$host" --plugin "$plugin" --user-folder "$user" --script - --trace "$4" <"$1") >"$3" 2>&1 ||
      status=$?
  fi
  [ "$status" -eq 0 ] || { fail "keyfold-host ended with status $status"; sed -n '1,40p' "$3"; }
}

# has <file> <line>: the exact line, byte for byte; trace lines are taken
# without the blanks that show how deeply a call was nested. (No grep -q
# after a pipe: it would stop reading, and the writer's broken pipe would
# fail the pipeline.)
has() {
  LC_ALL=C sed -e 's/^ *//' "$1" | LC_ALL=C grep -xF -- "$2" >/dev/null ||
    fail "no line \"$2\" in $(basename "$1")"
}

# Nothing garbled anywhere: all UTF-8, and no host report with an escape,
# which is how the host shows a byte or a control character that is no
# letter.
clean() {
  for file in "$@"; do
    iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$(basename "$file") is not UTF-8"
    if LC_ALL=C grep -a '^host:' "$file" | LC_ALL=C grep '\\[ux]' >/dev/null; then
      fail "a host report with an escape: $(LC_ALL=C grep -a '^host:' "$file" | LC_ALL=C grep '\\[ux]' | head -1)"
    fi
  done
}

for place in "$short" "$deep"; do
  for mode in file pipe; do
    case="$mode, $([ "$place" = "$short" ] && echo short || echo deep) path"
    user=$place/$mode/user
    sets=$user/shortcuts
    work=$root/work && rm -rf "$work" && mkdir -p "$work" "$place/$mode/$chosen_folder"
    chosen=$place/$mode/$chosen_folder/$chosen_name.shortcut
    broken=$place/$mode/$chosen_folder/$broken_name.shortcut

    # Saved through the dialog, then listed.
    for name in "${names[@]}"; do printf 'type %s\nok\npick 1000\n' "$name"; done >"$work/save.script"
    echo "menu" >>"$work/save.script"
    run "$work/save.script" "$mode" "$work/save.out" "$work/save.trace"
    declare -A ids=()
    for name in "${names[@]}"; do
      has "$work/save.out" "host: saved 42 bindings to shortcuts/$name.shortcut"
      has "$work/save.trace" "shortcut.SaveSet(\"$sets/$name.shortcut\") -> TRUE"
      ids[$name]=$(LC_ALL=C awk -F'\t' -v name="$name" '$3 == name && $2 ~ /^2[0-9][0-9][0-9]$/ { print $2 }' \
        "$work/save.out")
      [ -n "${ids[$name]}" ] || fail "\"$name\" is not in the sub-menu"
    done

    # Loaded from the sub-menu; chosen in the file selector by a relative
    # path, and by an absolute one for the broken set.
    cp "$sets/${names[0]}.shortcut" "$chosen"
    printf '%s' "$broken_content" >"$broken"
    # The plug-in picks from the sub-menu it built last, in this session.
    { echo "menu" && for name in "${names[@]}"; do echo "pick ${ids[$name]:-0}"; done; } >"$work/load.script"
    printf 'choose %s\npick 1001\n' "${chosen#"$root/"}" >>"$work/load.script"
    printf 'choose %s\nexpect failed\npick 1001\n' "$broken" >>"$work/load.script"
    run "$work/load.script" "$mode" "$work/load.out" "$work/load.trace"
    for name in "${names[@]}"; do
      has "$work/load.out" "host: loaded 42 bindings from shortcuts/$name.shortcut"
      has "$work/load.trace" "shortcut.LoadSet(\"$sets/$name.shortcut\", 0) -> TRUE"
    done
    has "$work/load.out" "file selector: Choose a Shortcut Set -> $chosen"
    has "$work/load.out" "host: loaded 42 bindings from $chosen"
    has "$work/load.trace" "shortcut.LoadSet(\"$chosen\", 0) -> TRUE"
    has "$work/load.out" "file selector: Choose a Shortcut Set -> $broken"
    has "$work/load.out" "host: cannot load $broken: line 2: expected \"<chord><TAB><command>\", found \"R Rotate\""
    has "$work/load.trace" "shortcut.LoadSet(\"$broken\", 0) -> FALSE"
    clean "$work"/*.out "$work"/*.trace

    [ "$failures" -eq 0 ] || { sed -n '1,60p' "$work/load.out"; break 2; }
    echo "ok [$case]: ${#names[@]} names saved, listed and loaded; one set chosen, one refused"
  done
done

conclude "every report and trace line holds the names as typed, at $deep_length characters too"
