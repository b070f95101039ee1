#!/usr/bin/env bash
# The archive as a user gets it: unpacked into a fresh folder, its contents
# checked, and its keyfold-host run on the plug-in beside it (no --plugin)
# through a whole session on a fresh user folder: save a set, list it, load
# it, store it as the start-up set, restart, and find it loaded at the start.
# Then the host is started once without --user-folder, to see that an
# installed host keeps its sets in the user's data folder.
#
# The shipped libraries and the program carry no debugging sections, and the
# user guide names every library package the Linux host and plug-in load.
#
# usage: unpacked_session.sh ARCHIVE windows|linux OBJDUMP LANGUAGES [RUNNER...]
# OBJDUMP reads the target's files (mingw's for the Windows archive).
# LANGUAGES are the codes of the plug-in's languages, joined by commas: each
# has its table in the archive. RUNNER is what starts the program (the Wine
# wrapper and its prefix for the Windows archive); nothing for a native one.
source "$(dirname "$0")/../support/shell_test.sh" unpacked_session
archive=$1 system=$2 objdump=$3
IFS=, read -r -a languages <<<"$4"
shift 4
runner=("$@")

[ -f "$archive" ] || { echo "FAIL: no archive $archive"; exit 1; }
mkdir "$root/unpacked" "$root/work"
(cd "$root/unpacked" && cmake -E tar xf "$archive") || { echo "FAIL: cannot unpack $archive"; exit 1; }
echo "== the archive"
(cd "$root/unpacked" && find . -mindepth 1 | LC_ALL=C sort)
# Everything in one folder named after the archive, nothing loose beside it.
top=$(basename "$archive")
top=${top%.zip}
top=${top%.tar.gz}
beside=$(cd "$root/unpacked" && find . -mindepth 1 -maxdepth 1 | sed 's#^\./##' | LC_ALL=C sort | tr '\n' ' ')
[ "$beside" = "$top " ] && [ -d "$root/unpacked/$top" ] ||
  { echo "FAIL: the archive unpacks to $beside, not to the one folder $top"; exit 1; }
unpacked=$root/unpacked/$top

if [ "$system" = windows ]; then
  host=keyfold-host.exe
  expected=(keyfold-host.exe Keyfold/Keyfold.cdl64 Keyfold/Keyfold.cdl)
else
  host=keyfold-host
  expected=(keyfold-host Keyfold/Keyfold.cdl64)
fi
expected+=(USER_GUIDE.md Keyfold/res/dialogs.dlg Keyfold/res/icon.tif)
for language in "${languages[@]}"; do
  expected+=("Keyfold/res/strings_$language/strings.str" "Keyfold/res/strings_$language/dialogs.str")
done
for file in "${expected[@]}"; do
  [ -f "$unpacked/$file" ] || fail "the archive has no $file"
done
# Nothing of the build tree may come along (no tests, no build files).
extra=$(cd "$unpacked" && find . -type f | sed 's#^\./##' | LC_ALL=C sort |
  grep -vxF -f <(printf '%s\n' "${expected[@]}") || true)
[ -z "$extra" ] || fail "the archive holds more than expected: $extra"
[ "$failures" -eq 0 ] || exit 1

echo "== what the binaries carry"
for file in "${expected[@]}"; do
  case $file in
    *.md | */res/*) continue ;;
  esac
  sections=$("$objdump" -h "$unpacked/$file") || { fail "$objdump cannot read $file"; continue; }
  debug=$(awk '$2 ~ /^\.(z?debug|stab)/ { print $2 }' <<<"$sections" | tr '\n' ' ')
  [ -z "$debug" ] || fail "$file carries debugging sections: $debug"
done
if [ "$system" = linux ]; then
  # Every shared library the host or the plug-in needs, by its Debian
  # package: the guide must name each, the C library aside.
  for file in "$host" Keyfold/Keyfold.cdl64; do
    for soname in $("$objdump" -p "$unpacked/$file" | awk '$1 == "NEEDED" { print $2 }'); do
      # A sanitizer build's runtime is never part of what users get.
      case $soname in lib[at]san.so.* | libubsan.so.*) continue ;; esac
      package=$(dpkg -S "*/$soname" 2>/dev/null | grep "^[^:]*:$(dpkg --print-architecture): " |
        head -1 | cut -d: -f1)
      if [ -z "$package" ]; then
        fail "$file needs $soname, which no installed package holds"
      elif [ "$package" != libc6 ] && ! grep -qw -- "$package" "$unpacked/USER_GUIDE.md"; then
        fail "$file needs $soname (package $package), which USER_GUIDE.md does not name"
      fi
    done
  done
fi
[ "$failures" -eq 0 ] || exit 1

# A name in another script, blanks and a dot: it must survive the command
# line, the script, the set file's name and the sub-menu.
name='Rig v1.2 Ñandú'
cat >"$root/session.script" <<EOF
bind Ctrl+K Knife
type $name
ok
pick 1000
menu
pick 1004
table
pick 2000
yes
pick 1002
restart
table
menu
EOF

run_host() {
  (cd "$root/work" && "${runner[@]}" "$unpacked/$host" "$@")
}

echo "== the session"
status=0
run_host --user-folder "$root/user" --script "$root/session.script" >"$root/out.txt" 2>&1 || status=$?
cat "$root/out.txt"
out=$(tr -d '\r' <"$root/out.txt")
has() { grep -qF -- "$1" <<<"$out" || fail "the transcript does not say: $1"; }

[ "$status" -eq 0 ] || fail "keyfold-host exited with $status"
# The plug-in beside the program, not one of a build tree.
grep -E "^keyfold-host: loading .*unpacked[/\\\\]$top[/\\\\]Keyfold[/\\\\]Keyfold\.cdl64$" <<<"$out" >/dev/null ||
  fail "the host did not load the unpacked Keyfold.cdl64"
# The command's id is the contract tests' concern; here it must be registered.
grep -E '^keyfold-host: plug-in started; command [0-9]+ "Shortcuts" registered$' <<<"$out" >/dev/null ||
  fail "the plug-in did not start and register Shortcuts"
set_file="$root/user/shortcuts/$name.shortcut"
[ -f "$set_file" ] || fail "the saved set is not $set_file"
grep -qxF "$(printf 'Ctrl+K\tKnife')" "$set_file" 2>/dev/null || fail "the saved set lacks the new binding"
# Listed under its name after the save, and still after the restart.
[ "$(grep -cxF "$(printf '.\t2000\t%s' "$name")" <<<"$out")" -ge 1 ] ||
  [ "$(grep -cxF "$(printf 'x\t2000\t%s' "$name")" <<<"$out")" -ge 1 ] ||
  fail "the sub-menu does not list the saved set"
cmp -s "$set_file" "$root/user/shortcuts/startup.shortcut" ||
  fail "storing did not make the saved set the start-up set"
# After the restart the start-up set is loaded: the binding is back in the
# table that was showing the standard set before the restart.
[ "$(grep -cxF "$(printf 'Ctrl+K\tKnife')" <<<"$out")" -eq 1 ] ||
  fail "the start-up set was not loaded at the restart"
has "keyfold-host: every block of memory and host value was given back"

echo "== another language"
# The host finds the table of the last language beside it.
language=${languages[${#languages[@]}-1]}
run_host --user-folder "$root/user" --language "$language" --script - </dev/null >"$root/language.txt" 2>&1 ||
  fail "keyfold-host --language $language exited with $?"
grep -qxF "keyfold-host: language: $language (from --language)" <(tr -d '\r' <"$root/language.txt") ||
  { cat "$root/language.txt"; fail "the host did not find the table of $language"; }

echo "== the default user folder"
status=0
if [ "$system" = windows ]; then
  run_host --script - </dev/null >"$root/default.txt" 2>&1 || status=$?
  cat "$root/default.txt"
  line=$(tr -d '\r' <"$root/default.txt" | grep '^keyfold-host: user folder ')
  [[ $line == *'\AppData\Roaming\Keyfold' ]] || fail "the user folder is not %APPDATA%\\Keyfold: $line"
  # Seeded in the Wine prefix's profile by this run: taken away again.
  if grep -q '^keyfold-host: new user folder ' "$root/default.txt" && [ ${#runner[@]} -ge 2 ]; then
    rm -rf "${runner[1]}"/drive_c/users/*/AppData/Roaming/Keyfold
  fi
else
  XDG_DATA_HOME="$root/data" run_host --script - </dev/null >"$root/default.txt" 2>&1 || status=$?
  cat "$root/default.txt"
  [ -f "$root/data/Keyfold/shortcuts/standard.shortcut" ] ||
    fail "the user folder is not \$XDG_DATA_HOME/Keyfold"
fi
[ "$status" -eq 0 ] || fail "keyfold-host on the default user folder exited with $status"

conclude "the unpacked $system archive works as shipped"
