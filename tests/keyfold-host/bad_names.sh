#!/usr/bin/env bash
# Names typed into the save-as dialog of keyfold-host, end to end: for each
# name of the table, a script types it, presses OK and (for a name that must
# be refused) Cancel, and the run is checked:
#   open    the name is refused: the dialog stays open, so the queued Cancel
#           is used by that same dialog; nothing is written anywhere;
#   saved   the set is saved: one new file, in the sets folder, named
#           exactly the typed name with ".shortcut" added, or the name itself
#           when it already has that suffix as the host judges it;
#   failed  the host cannot save it: the error message, the dialog closes,
#           nothing is written;
#   kept    the set exists already and is saved over after yes: its previous
#           version, the old set's bytes, is kept beside it as the set's file
#           name with ".previous" added;
#   refused the host refuses the text before the plug-in sees it (a field
#           takes UTF-8 only): the script stops there (status 1), saying
#           why, and nothing is written.
# In every case nothing changes outside the sets folder: the user folder and
# the folder around it are compared before and after, and every save in the
# trace names a file directly in the sets folder.
#
# usage: bad_names.sh KEYFOLD_HOST PLUGIN_DIR [windows]
# With "windows" the host is a Windows program, whose suffix test ignores
# letter case, as Windows does, where the Linux host's compares bytes: there
# a label that ends in the check mark's marker before a suffix in capitals
# is refused too.
source "$(dirname "$0")/../support/shell_test.sh" bad_names

capitals=
marked_capitals=saved
if [ "${3:-}" = windows ]; then
  capitals==
  marked_capitals=open
fi

host=$(realpath "$1")
plugin=$(realpath "$2")
outer=$root/outer
user=$outer/user
sets=$user/shortcuts
mkdir -p "$outer"

"$host" --plugin "$plugin" --user-folder "$user" --script - </dev/null >"$root/seed.txt" 2>&1 ||
  { cat "$root/seed.txt"; echo "bad_names: the seeding start failed"; exit 1; }

# kind|what|name[|file]
#   name  a printf format, or LONG:<count>[:<format>], <count> letters "n"
#         followed by the format;
#   file  the saved file's name: empty for the name with ".shortcut" added,
#         "=" for the name itself.
# A set's file name leaves room within 255 bytes for ".previous", the
# longest name made from it: at most 246 bytes, so a name the suffix is
# added to at most 237.
cases=(
  "open|empty|"
  "open|slash|a/b"
  "open|leading slash|/abs"
  "open|climbing|../outside"
  "open|backslash|a\\\\b"
  "open|climbing with backslashes|..\\\\outside"
  "open|drive prefix|C:x"
  "open|drive alone|c:"
  "open|one dot|."
  "open|two dots|.."
  "open|hidden, a dot-file|.hidden"
  "open|colon, a stream on Windows|a:b"
  "open|question mark|a?b"
  "open|control characters|tab\\there\\x01\\x1b[0m"
  "open|check mark marker ending the label|ga&c&"
  "open|check mark marker before the suffix|Rig&c&.shortcut"
  "$marked_capitals|check mark marker before the suffix in capitals|Rig&c&.SHORTCUT|$capitals"
  "open|Windows device|CON"
  "open|Windows device, any case, with a suffix|nul.txt"
  'open|the console device, with a suffix|CONOUT$.txt'
  "open|a port numbered 0|com0"
  "open|start-up set, answered no|startup"
  "open|standard set, answered no|standard"
  "saved|blanks kept|  spaced  "
  "refused|bytes that are not UTF-8|\\xff\\xfe\\xc3("
  "refused|Latin-1|R\\xe9sum\\xe9"
  "refused|an encoded surrogate|a\\xed\\xa0\\x80"
  "refused|CESU-8, a pair of encoded surrogates|smile \\xed\\xa0\\xbd\\xed\\xb8\\x80"
  "refused|an overlong form|slash \\xc0\\xaf"
  "refused|a sequence cut short|euro \\xe2\\x82"
  "saved|dots inside|v1.2.final"
  "saved|punctuation|#%%&!'()[]{}"
  "saved|letters of another script|\\xd0\\x9d\\xd0\\xb0\\xd0\\xb1\\xd0\\xbe\\xd1\\x80"
  "saved|the suffix typed|Rig.shortcut|="
  "saved|the suffix typed in capitals, as the host's letter case has it|Rig.SHORTCUT|$capitals"
  "saved|longest file name, the suffix added|LONG:237"
  "saved|longest file name, the suffix typed|LONG:237:.shortcut|="
  "saved|longest file name, ending in a three-byte letter|LONG:234:\\xe2\\x82\\xac"
  "kept|longest file name, saved over|LONG:237"
  "open|a byte too long, the suffix added|LONG:238"
  "open|a byte too long, the suffix typed|LONG:238:.shortcut"
  "open|a byte too long, a three-byte letter across the limit|LONG:235:\\xe2\\x82\\xac"
  "open|300 bytes|LONG:300"
  "open|5000 bytes|LONG:5000"
)

snapshot() {
  (cd "$outer" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort &&
    find . -type f -exec cksum {} + | LC_ALL=C sort)
}

for entry in "${cases[@]}"; do
  IFS='|' read -r kind what format file <<<"$entry"
  case=$what
  if [[ $format == LONG:* ]]; then
    long=${format#LONG:}
    count=${long%%:*}
    tail=
    [ "$long" != "$count" ] && printf -v tail "${long#*:}"
    name=$(head -c "$count" /dev/zero | tr '\0' 'n')$tail
  else
    printf -v name "$format"
  fi
  case $file in
    "") file=$name.shortcut ;;
    =) file=$name ;;
  esac
  {
    echo "type $name"
    echo "ok"
    case $what in
      *"answered no") echo "no" ;;
    esac
    [ "$kind" = kept ] && echo "yes"
    [ "$kind" = open ] && echo "cancel"
    echo "pick 1000"
  } >"$root/script"

  old=
  if [ "$kind" = kept ]; then
    old="KEYFOLD-SHORTCUTS 1"$'\n'"E"$'\t'"Scale"$'\n'"END 1"
    printf '%s\n' "$old" >"$sets/$file"
  fi
  snapshot >"$root/before"
  status=0
  (cd "$outer" && "$host" --plugin "$plugin" --user-folder "$user" --script "$root/script" \
    --trace "$root/trace") >"$root/out" 2>&1 || status=$?
  snapshot >"$root/after"

  # Every save asked for is a file directly in the sets folder.
  while IFS= read -r target; do
    rest=${target#"$sets/"}
    if [ "$rest" = "$target" ] || [[ $rest == */* ]]; then fail "a save outside the sets folder: $target"; fi
  done < <(sed -n 's/^ *shortcut\.SaveSet("\(.*\)") -> .*/\1/p' "$root/trace")

  added=$(diff "$root/before" "$root/after" | sed -n 's/^> f \.\/user\/shortcuts\///p')
  changed=$(diff "$root/before" "$root/after" | grep -c '^[<>]')
  # A save the host could not write ends the session with status 5.
  expected=0
  [ "$kind" = failed ] && expected=5
  [ "$kind" = refused ] && expected=1
  [ "$status" -eq "$expected" ] ||
    fail "keyfold-host exited with $status, not $expected (a queued step was left over or missing, or a save failed)"
  case $kind in
    open)
      [ "$changed" -eq 0 ] || fail "files changed: $(diff "$root/before" "$root/after" | grep '^[<>]' | head -3)"
      [ "$(grep -c '^dialog: press Cancel' "$root/out")" -eq 1 ] || fail "the dialog did not take the Cancel"
      ;;
    saved)
      [ "$added" = "$file" ] && [ -f "$sets/$added" ] || fail "not saved as $file: $added"
      [ "$changed" -eq 2 ] || fail "more changed than the new set: $(diff "$root/before" "$root/after" | grep '^[<>]' | head -4)"
      rm -f "$sets/$file"
      ;;
    failed)
      [ "$changed" -eq 0 ] || fail "files changed"
      grep -q '^message: ' "$root/out" || fail "no error message"
      ;;
    kept)
      [ "$added" = "$file.previous" ] || fail "not kept as $file.previous: $added"
      [ "$(cat "$sets/$file.previous" 2>/dev/null)" = "$old" ] || fail "the previous version is not the old set"
      cmp -s "$sets/$file" "$sets/standard.shortcut" || fail "the set was not saved over"
      rm -f "$sets/$file" "$sets/$file.previous"
      ;;
    refused)
      [ "$changed" -eq 0 ] || fail "files changed"
      grep -q "a dialog's field takes UTF-8 only, so nothing was typed" "$root/out" || fail "no reason given"
      ! grep -q '^dialog: ' "$root/out" || fail "the plug-in's dialog was shown"
      ;;
  esac
  [ "$failures" -eq 0 ] || { sed -n '1,40p' "$root/out"; break; }
  echo "ok [$what]: $kind"
done

conclude "${#cases[@]} names, none wrote outside the sets folder"
