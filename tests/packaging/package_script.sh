#!/usr/bin/env bash
# The one command that makes an archive, as the README gives it, from
# fresh build trees: scripts/package.sh must say where the archive lies,
# and the archive found there must work as shipped (unpacked_session.sh).
#
# usage: package_script.sh TREES windows|linux OBJDUMP LANGUAGES [RUNNER...]
# TREES is emptied first; the rest is unpacked_session.sh's.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
trees=$1 system=$2
shift 2
rm -rf "$trees"
output=$("$here/../../scripts/package.sh" --trees "$trees" "$system" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || { echo "FAIL: scripts/package.sh $system exited with $status"; exit 1; }
case $system in
  windows) said="the Windows archive: " ;;
  *) said="the Linux archive: " ;;
esac
archive=$(grep -F "$said" <<<"$output" | tail -1)
archive=${archive#"$said"}
[ -n "$archive" ] || { echo "FAIL: scripts/package.sh did not say where the archive lies"; exit 1; }
[ -f "$archive" ] || { echo "FAIL: scripts/package.sh named $archive, which is not there"; exit 1; }
exec bash "$here/unpacked_session.sh" "$archive" "$system" "$@"
