#!/usr/bin/env bash
# The acceptance run of keyfold-host: prepares a user folder, runs
# acceptance.script on it with --trace, and compares
#   - the transcript with expected-transcript.txt,
#   - the host calls that read or change files or show messages with
#     expected-trace.txt,
#   - the files left in the user folder with expected-files.txt.
# Paths are written as <root> (the run's temporary folder) and <plugin>.
# The host runs in English whatever the machine's locale; where it took the
# language from is written <the user's language>, which each system names
# in its own words.
#
# usage: run_acceptance.sh KEYFOLD_HOST PLUGIN_DIR [--update]
# --update rewrites the expected files from this run, for review in git diff.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/shell_test.sh" acceptance
set -e

host=$(realpath "$1")
plugin=$(realpath "$2")
update=${3:-}
user=$root/user
sets=$user/shortcuts

# A first start seeds the user folder; then it is changed as the script's
# header says.
"$host" --plugin "$plugin" --user-folder "$user" --script - </dev/null >"$root/seed.txt" 2>&1 ||
  { cat "$root/seed.txt"; echo "acceptance: the seeding start failed"; exit 1; }
rm "$sets/startup.shortcut"
sed -i 's/^F9\tRecord Active Objects$/F9\tKnife/' "$user/prefs/shortcuttable.res"
head -c 100 "$sets/standard.shortcut" >"$root/cut" && mv "$root/cut" "$sets/standard.shortcut"
printf 'KEYFOLD-SHORTCUTS 1\nE\tScale\nEND 1\n' >"$sets/alpha.shortcut"
printf 'KEYFOLD-SHORTCUTS 1\nE\tScale\n' >"$sets/broken.shortcut"
printf 'KEYFOLD-SHORTCUTS 1\nE\tRotate\nEND 1\n' >"$sets/broken.shortcut.previous"
mkdir -p "$sets/locked.shortcut" && echo "a folder, not a set" >"$sets/locked.shortcut/inside.txt"
cp "$sets/alpha.shortcut" "$sets/.hidden.shortcut"
cp "$sets/alpha.shortcut" "$sets/alpha.shortcut.bak"
echo "notes" >"$sets/notes.txt"
mkdir "$root/outside"
printf 'KEYFOLD-SHORTCUTS 1\nR\tBevel\nT\tKnife\nEND 2\n' >"$root/outside/elsewhere.shortcut"
cp "$plugin/res/icon.tif" "$root/outside/photo.tif"

status=0
(cd "$root" && "$host" --plugin "$plugin" --user-folder "$user" \
  --script "$here/acceptance.script" --trace "$root/trace.txt") >"$root/out.txt" 2>&1 || status=$?

placeholders() {
  sed -e "s#$root#<root>#g" -e "s#$plugin#<plugin>#g" \
    -e "s#^\(keyfold-host: language: [a-z]*\) (from .*)\$#\1 (from <the user's language>)#"
}

placeholders <"$root/out.txt" >"$root/transcript.txt"
# Leading blanks tell how deep a call was nested; the order is what counts.
grep -E '^ *(file\.(CopyFile|SelectFile)|shortcut\.|message\.Show|dialog\.OpenModal)' "$root/trace.txt" |
  sed -e 's/^ *//' | placeholders >"$root/calls.txt"
(cd "$user" && find . -mindepth 1 | LC_ALL=C sort | while read -r path; do
  if [ -d "$path" ]; then
    echo "$path/"
  elif [ "$(stat -c %s "$path")" -le 120 ]; then
    # Small files in full, tabs and line ends shown.
    echo "$path: $(sed -e 's/\t/\\t/g' "$path" | tr '\n' '|')"
  else
    echo "$path: $(stat -c %s "$path") bytes, cksum $(cksum <"$path" | cut -d' ' -f1)"
  fi
done) >"$root/files.txt"

if [ "$update" = "--update" ]; then
  cp "$root/transcript.txt" "$here/expected-transcript.txt"
  cp "$root/calls.txt" "$here/expected-trace.txt"
  cp "$root/files.txt" "$here/expected-files.txt"
  echo "acceptance: expected files rewritten (exit status $status); review them with git diff"
  exit 0
fi

# The script's save over a folder fails, and a failed save ends the session
# with status 5.
[ "$status" -eq 5 ] || fail "keyfold-host exited with $status, not 5"
diff -u "$here/expected-transcript.txt" "$root/transcript.txt" || fail "the transcript differs from expected-transcript.txt"
diff -u "$here/expected-trace.txt" "$root/calls.txt" || fail "the calls differ from expected-trace.txt"
diff -u "$here/expected-files.txt" "$root/files.txt" || fail "the files differ from expected-files.txt"
# Whatever the expectations say: nothing saved outside the sets folder.
if grep -E '^shortcut\.SaveSet\(' "$root/calls.txt" | grep -v '^shortcut\.SaveSet("<root>/user/shortcuts/[^/"]*")'; then
  fail "a save outside the sets folder"
fi
conclude "passed"
