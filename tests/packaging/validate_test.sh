#!/bin/bash
# Validates one of the files that describe the game to the desktop, as Debian's tools read them:
# validate_test.sh KIND FILE, with KIND desktop, metainfo or manual. Warnings fail as errors do.
set -u
kind=${1:?kind}
file=${2:?file}
case $kind in
  desktop) report=$(desktop-file-validate "$file" 2>&1) ;;
  metainfo) report=$(appstreamcli validate --pedantic --no-net --no-color "$file" 2>&1) ;;
  manual) report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null) ;;
  *)
    echo "unknown kind $kind" >&2
    exit 1
    ;;
esac
status=$?
# appstreamcli ends its report with one line of success; anything else is a finding.
[ "$kind" = metainfo ] && report=$(grep -v '^✔ Validation was successful' <<<"$report")
if [ "$status" -ne 0 ] || [ -n "$report" ]; then
  echo "FAIL: $file ($kind, status $status):" >&2
  echo "$report" >&2
  exit 1
fi
