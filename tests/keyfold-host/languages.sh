#!/usr/bin/env bash
# keyfold-host in each language of the plug-in, end to end. For every code
# given, the host is started with --language CODE (and with the language's
# ISO code where that differs, ja for jp), with that language's
# locale in LANG alone, in LC_ALL over another LANG and in LC_MESSAGES over
# another LANG; each time, at the prompt, it shows the menu, the save-as
# dialog with its overwrite question, the file selector with the error box
# of a broken set, and the start-up question. The line that names the
# language and its source, and every text the plug-in shows, are checked
# against the texts of that language in the built plug-in's tables
# (res/strings_CODE/). Then an unknown --language code and a table that
# lacks a string, which both fall back to English and say so.
#
# usage: languages.sh KEYFOLD_HOST PLUGIN_DIR IDS posix|windows LOCALES CODE...
# IDS is the file of the ids the test names, which the build writes with
# the values of the plug-in's headers (resource_ids.sh.in). LOCALES is
# "CODE=LOCALE ..." for every language of the plug-in, as the list of
# languages gives them (res/CMakeLists.txt), us and de among them.
# With "windows" the host is a Windows program under Wine, which takes the
# user's interface language from the same variables; the locales are made
# for this run (LOCPATH), as Wine takes only a locale the C library knows.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/shell_test.sh" languages
source "$here/environment_words.sh"
host=$(realpath "$1")
plugin=$(realpath "$2")
ids=$3 platform=$4
declare -A locale=()
for pair in $5; do locale[${pair%%=*}]=${pair#*=}; done
shift 5
codes=("$@")
source "$ids"

# number NAME: the value of the id NAME.
number() {
  [ -n "${!1:-}" ] || { echo "languages: $1 is not among the ids of $ids" >&2; return 1; }
  printf '%s' "${!1}"
}

# text FILE ID [DIALOG]: text ID of a table file, inside DIALOG's section
# for dialogs.str; the escapes \" \\ \n undone. Fails when there is none.
text() {
  perl -e '
    my ($file, $id, $dialog) = @ARGV;
    open my $in, "<:raw", $file or die "languages: cannot read $file\n";
    my $inside = !defined $dialog;
    while (<$in>) {
      s/\r?\n\z//;
      if (defined $dialog) {
        if (/^\s*DIALOG\s+(-?\d+)\s*$/) { $inside = $1 == $dialog; next }
        if (/^\s*END\s*$/) { $inside = 0; next }
      }
      next unless $inside && /^\s*(-?\d+)\s+"((?:[^"\\]|\\.)*)"\s*$/ && $1 == $id;
      (my $text = $2) =~ s/\\(.)/$1 eq "n" ? "\n" : $1/ge;
      print $text;
      exit 0;
    }
    exit 1;
  ' "$@"
}

unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
if [ "$platform" = windows ]; then
  export LOCPATH=$root/locales
  mkdir -p "$LOCPATH"
  for code in "${codes[@]}" us de; do
    name=${locale[$code]:-}
    [ -n "$name" ] && [ ! -d "$LOCPATH/$name.UTF-8" ] || continue
    localedef -i "$name" -f UTF-8 "$LOCPATH/$name.UTF-8" 2>/dev/null
    [ -d "$LOCPATH/$name.UTF-8" ] || fail "localedef could not make the locale $name.UTF-8"
  done
fi

# A user folder with a set to overwrite, and a broken set to load.
work=$root/work
mkdir -p "$work"
"$host" --plugin "$plugin" --user-folder "$work/user" --script - </dev/null >"$root/seed.txt" 2>&1 ||
  { cat "$root/seed.txt"; echo "languages: the seeding start failed"; exit 1; }
cp "$work/user/shortcuts/standard.shortcut" "$work/user/shortcuts/alpha.shortcut"
printf 'KEYFOLD-SHORTCUTS 1\n' >"$work/broken.shortcut"
printf '%s\n' menu "pick $(number SUBID_SAVE_AS)" alpha ok no cancel "pick $(number SUBID_LOAD_FILE)" \
  broken.shortcut "pick $(number SUBID_STORE_STARTUP)" no >"$root/typed.txt"

dialog=$(number DLG_SHORTCUT_FILE)

# run PLUGIN [ENV... --] [ARGUMENT...]: a session of the host on PLUGIN,
# started with the environment ENV and ARGUMENTs, its transcript in
# $out and its exit status in $status.
out=$root/out.txt
run() {
  local from=$1
  shift
  local environment arguments
  split_environment "$@"
  status=0
  (cd "$work" && env "${environment[@]}" "$host" --plugin "$from" --user-folder "$work/user" "${arguments[@]}") \
    <"$root/typed.txt" >"$out" 2>&1 || status=$?
}

says() { grep -qxF -- "$1" "$out" || fail "the transcript does not say: $1"; }
shows() { grep -qF -- "$1" "$out" || fail "the transcript does not show: $1"; }

# check NAME CODE REASON [ENV... --] [ARGUMENT...]: the session shows the
# texts of CODE's table in the built plug-in, and names CODE and REASON at
# its start.
check() {
  case=$1
  local code=$2 reason=$3 tables=$plugin/res/strings_$2
  shift 3
  run "$plugin" "$@"
  local before=$failures
  string() { text "$tables/strings.str" "$(number "$1")"; }
  dialog_text() { text "$tables/dialogs.str" "$1" "$dialog"; }

  [ "$status" -eq 0 ] || fail "keyfold-host exited with $status"
  says "keyfold-host: language: $code ($reason)"
  shows "\"$(string IDS_COMMAND_NAME)\" registered"
  for entry in STARTUP:IDS_STARTUP_SET STANDARD:IDS_STANDARD_SET LOAD_FILE:IDS_LOAD_FROM_FILE \
    SAVE_AS:IDS_SAVE_AS STORE_STARTUP:IDS_STORE_STARTUP; do
    shows "$(string "${entry#*:}")   [$(number "SUBID_${entry%%:*}")]"
  done
  local title label ok cancel
  title=$(dialog_text "$dialog") label=$(dialog_text "$(number TEXT_SET_NAME)")
  ok=$(dialog_text "$(number KF_COMMAND_OK)") cancel=$(dialog_text "$(number KF_COMMAND_CANCEL)")
  says "dialog: $title"
  says "+-- $title"
  says "|  $label"
  says "|  ($ok)  ($cancel)"
  says "dialog: press $ok"
  says "dialog: press $cancel"
  says "question: $(string IDS_ASK_OVERWRITE) -> no"
  shows "file selector: $(string IDS_SELECT_FILE_TITLE) -> "
  says "message: $(string IDS_ERROR)"
  says "question: $(string IDS_ASK_OVERWRITE_STARTUP) -> no"
  ! grep -q "^keyfold-host: strings_.* lacks " "$out" || fail "the host says its table lacks texts"
  [ "$failures" -eq "$before" ] || { echo "--- $case"; cat "$out"; }
}

# Where the host says the language came from: the variable on Linux, the
# interface language Wine made of it on Windows.
from_locale() {
  if [ "$platform" = windows ]; then
    echo "from the user's interface languages ${2/_/-}"
  else
    echo "from $1=$2.UTF-8"
  fi
}

for code in "${codes[@]}"; do
  case=$code
  name=${locale[$code]:-}
  [ -n "$name" ] || { fail "no locale is given for $code"; continue; }
  other=${locale[us]}
  [ "$code" != us ] || other=${locale[de]}
  check "--language $code" "$code" "from --language" --language "$code"
  # The language's ISO code leads to the same table where it differs.
  iso=${name%%_*}
  [ "$iso" = "$code" ] || check "--language $iso" "$code" "from --language" --language "$iso"
  check "LANG=$name" "$code" "$(from_locale LANG "$name")" LANG="$name.UTF-8" --
  check "LC_ALL=$name over LANG=$other" "$code" "$(from_locale LC_ALL "$name")" \
    LC_ALL="$name.UTF-8" LANG="$other.UTF-8" --
  check "LC_MESSAGES=$name over LANG=$other" "$code" "$(from_locale LC_MESSAGES "$name")" \
    LC_MESSAGES="$name.UTF-8" LANG="$other.UTF-8" --
done

# Fallbacks: an unknown code, and a table without one string, whose English
# text is then shown and named.
known=$(cd "$plugin/res" && for folder in strings_*/; do folder=${folder%/}; printf '%s ' "${folder#strings_}"; done)
check "--language xx" us "--language xx has no table; the known codes are ${known% }" --language xx
code=${codes[${#codes[@]}-1]}
if [ "$code" != us ]; then
  case="strings_$code without a string"
  cp -r "$plugin" "$root/lacking"
  id=$(number IDS_SELECT_FILE_TITLE)
  sed -i "/^$id /d" "$root/lacking/res/strings_$code/strings.str"
  run "$root/lacking" --language "$code"
  says "keyfold-host: language: $code (from --language)"
  says "keyfold-host: strings_$code lacks $id; its English text is shown"
  shows "file selector: $(text "$plugin/res/strings_us/strings.str" "$id") -> "
  shows "message: $(text "$plugin/res/strings_$code/strings.str" "$(number IDS_ERROR)")"
fi

conclude "${#codes[@]} language(s), each from --language, LANG, LC_ALL and LC_MESSAGES, and the fallbacks"
