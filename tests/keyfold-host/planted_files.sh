#!/usr/bin/env bash
# What keyfold-host does when something is planted at a name it writes, for
# each of its writers: the copy that makes the start-up set (at the target,
# and at the temporary name an earlier build used), a save, the copy that
# keeps a set's previous version before a save over it, the first copy of a
# restore (at the swap file), the host's own table at quit, and the seeding
# of a new user folder (at the folder itself).
# Planted are a link to a file outside the user folder, a dangling link, a
# link loop, a FIFO and a folder. In every case:
#   - nothing outside the user folder changes (checksums before and after);
#   - nothing hangs (each run has a time limit);
#   - the run ends with the expected status and says the expected reason;
#   - a target that was written is a regular file that reads as a set.
#
# usage: planted_files.sh KEYFOLD_HOST PLUGIN_DIR [windows]
# With "windows" the host is keyfold-host.exe under Wine. Wine cannot make a
# link (a Windows program sees a link made on Linux as the file it leads to,
# where Windows itself would show a reparse point), and Windows has no
# FIFOs: those cases are skipped there, and each skip is said.
source "$(dirname "$0")/../support/shell_test.sh" planted_files

host=$(realpath "$1")
plugin=$(realpath "$2")
windows=${3:-}
outside=$root/outside
mkdir -p "$outside"
printf 'KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n' >"$outside/set.shortcut"
echo "not a set" >"$outside/notes.txt"

# A seeded user folder to copy for each case.
"$host" --plugin "$plugin" --user-folder "$root/seeded" --script - </dev/null >"$root/seed.txt" 2>&1 ||
  { cat "$root/seed.txt"; echo "planted_files: the seeding start failed"; exit 1; }

plant() {  # plant KIND PATH
  case $1 in
    link) ln -s "$outside/set.shortcut" "$2" ;;
    dangling) ln -s "$outside/nothing-here" "$2" ;;
    loop) ln -s "$(basename "$2")" "$2" ;;
    fifo) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
  esac
}

# writer|name planted at|kind|expected status|expected words in the output
# Names are relative to the user folder; "." is the user folder itself.
cases=(
  "copy|shortcuts/startup.shortcut|link|0|host: loaded 1 binding from shortcuts/startup.shortcut"
  "copy|shortcuts/startup.shortcut|dangling|0|start-up set loaded"
  "copy|shortcuts/startup.shortcut|loop|0|start-up set loaded"
  "copy|shortcuts/startup.shortcut|fifo|3|not a regular file"
  "copy|shortcuts/startup.shortcut|folder|3|Is a directory"
  "copy|shortcuts/.startup.shortcut.copy-0.tmp|link|0|start-up set loaded"
  "copy|shortcuts/.startup.shortcut.copy-0.tmp|dangling|0|start-up set loaded"
  "copy|shortcuts/.startup.shortcut.copy-0.tmp|loop|0|start-up set loaded"
  "copy|shortcuts/.startup.shortcut.copy-0.tmp|fifo|0|start-up set loaded"
  "copy|shortcuts/.startup.shortcut.copy-0.tmp|folder|0|start-up set loaded"
  "save|shortcuts/mine.shortcut|link|0|host: saved 42 bindings to shortcuts/mine.shortcut"
  "save|shortcuts/mine.shortcut|dangling|0|host: saved 42 bindings to shortcuts/mine.shortcut"
  "save|shortcuts/mine.shortcut|loop|0|host: saved 42 bindings to shortcuts/mine.shortcut"
  "save|shortcuts/mine.shortcut|fifo|5|cannot save shortcuts/mine.shortcut: not a regular file"
  "save|shortcuts/mine.shortcut|folder|5|cannot save shortcuts/mine.shortcut: Is a directory"
  "keep|shortcuts/old.shortcut.previous|link|0|host: kept the previous version of shortcuts/old.shortcut in shortcuts/old.shortcut.previous"
  "keep|shortcuts/old.shortcut.previous|dangling|0|host: kept the previous version of shortcuts/old.shortcut"
  "keep|shortcuts/old.shortcut.previous|loop|0|host: kept the previous version of shortcuts/old.shortcut"
  "keep|shortcuts/old.shortcut.previous|fifo|5|cannot keep the previous version of shortcuts/old.shortcut in shortcuts/old.shortcut.previous: not a regular file"
  "keep|shortcuts/old.shortcut.previous|folder|5|cannot keep the previous version of shortcuts/old.shortcut in shortcuts/old.shortcut.previous: Is a directory"
  "swap|shortcuts/old.shortcut.swap|link|0|host: swapped shortcuts/old.shortcut and its previous version"
  "swap|shortcuts/old.shortcut.swap|dangling|0|host: swapped shortcuts/old.shortcut and its previous version"
  "swap|shortcuts/old.shortcut.swap|loop|0|host: swapped shortcuts/old.shortcut and its previous version"
  "swap|shortcuts/old.shortcut.swap|fifo|5|cannot copy it to shortcuts/old.shortcut.swap: not a regular file; both are as they were"
  "swap|shortcuts/old.shortcut.swap|folder|5|cannot copy it to shortcuts/old.shortcut.swap: Is a directory; both are as they were"
  "table|prefs/shortcuttable.res|link|0|saved the host's table (43 bindings)"
  "table|prefs/shortcuttable.res|dangling|0|saved the host's table (43 bindings)"
  "table|prefs/shortcuttable.res|loop|0|saved the host's table (43 bindings)"
  "table|prefs/shortcuttable.res|fifo|5|could not be saved to prefs/shortcuttable.res: not a regular file"
  "table|prefs/shortcuttable.res|folder|5|a folder of that name is in the way"
  "seed|.|link|2|is not a folder"
  "seed|.|dangling|2|is a link to nothing"
  "seed|.|loop|2|as the user folder"
  "seed|.|fifo|2|is not a folder"
  "seed|.|folder|0|created shortcuts/standard.shortcut prefs/shortcuttable.res"
)

checksums() { (cd "$outside" && find . -printf '%y %p\n' | LC_ALL=C sort && cksum ./*) }
checksums >"$root/outside.before"

skipped=0
for entry in "${cases[@]}"; do
  IFS='|' read -r writer name kind status words <<<"$entry"
  case="$writer, $kind at $name"
  if [ "$windows" = windows ] && [ "$kind" != folder ]; then
    if [ "$kind" = fifo ]; then
      echo "skipped [$case]: Windows has no FIFOs"
    else
      echo "skipped [$case]: Wine cannot make a link, and shows one made on Linux as the file it leads to, not as a link"
    fi
    skipped=$((skipped + 1))
    continue
  fi
  user=$root/case/user
  rm -rf "$root/case" && mkdir -p "$root/case"
  if [ "$writer" = seed ]; then
    plant "$kind" "$user"
  else
    cp -a "$root/seeded" "$user"
    [ "$writer" = copy ] && rm "$user/shortcuts/startup.shortcut"
    # A set to write over, and for the restore its previous version.
    [ "$writer" = keep ] || [ "$writer" = swap ] && cp "$outside/set.shortcut" "$user/shortcuts/old.shortcut"
    [ "$writer" = swap ] && printf 'KEYFOLD-SHORTCUTS 1\nE\tMove\nEND 1\n' >"$user/shortcuts/old.shortcut.previous"
    rm -f "$user/$name"
    plant "$kind" "$user/$name"
  fi
  case $writer in
    save)
      script="type mine"$'\n'"ok"$'\n'
      # Only a link to a file is a set already there, so only it is asked about.
      [ "$kind" = link ] && script+="yes"$'\n'
      script+="pick 1000"$'\n'
      ;;
    keep) script="type old"$'\n'"ok"$'\n'"yes"$'\n'"pick 1000"$'\n' ;;
    # A swap that fails makes the pick fail, which the script expects.
    swap) script="menu"$'\n'"pick 2000"$'\n'"yes"$'\n'"expect failed"$'\n'"pick 1006"$'\n'
      [ "$status" -eq 0 ] && script=${script/expect failed$'\n'/} ;;
    table) script="bind Ctrl+K Knife"$'\n' ;;
    *) script="menu"$'\n' ;;
  esac
  got=0
  printf '%s' "$script" | timeout 60 "$host" --plugin "$plugin" --user-folder "$user" --script - \
    >"$root/out" 2>&1 || got=$?

  bad=""
  [ "$got" -eq 124 ] && bad="it hung"
  [ -z "$bad" ] && [ "$got" -ne "$status" ] && bad="status $got, not $status"
  [ -z "$bad" ] && ! grep -qF -- "$words" "$root/out" && bad="it does not say: $words"
  # The file the writer made is a regular file, not a link, holding a whole
  # set; only a start-up set already there (the link to a set) is kept.
  made=$name
  [ "$writer" = copy ] && made=shortcuts/startup.shortcut
  [ "$writer" = seed ] && made=shortcuts/standard.shortcut
  if [ -z "$bad" ] && [ "$status" -eq 0 ] && ! [ "$writer/$name/$kind" = "copy/shortcuts/startup.shortcut/link" ]; then
    if [ -L "$user/$made" ] || [ ! -f "$user/$made" ] || ! tail -n 1 "$user/$made" | grep -q '^END '; then
      bad="$made is not a whole regular file"
    fi
  fi
  checksums >"$root/outside.after"
  if [ -z "$bad" ] && ! cmp -s "$root/outside.before" "$root/outside.after"; then
    bad="something outside the user folder changed"
  fi
  if [ -n "$bad" ]; then
    fail "$bad"
    sed -n '1,30p' "$root/out"
  else
    echo "ok [$case]: status $got, says \"$words\""
  fi
done

conclude "${#cases[@]} cases, $skipped skipped, nothing outside the user folder changed"
