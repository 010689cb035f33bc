#!/bin/sh
# The manual page renders without a single warning, with every roff at hand,
# has the sections a reader looks for, and documents every option that
# --help lists.
# Usage: man_page_test.sh PAGE PROGRAM
set -eu
page=$1
program=$2
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

# Runs a renderer; anything it says on standard error is a failure.
quiet() {
  if ! "$@" >/dev/null 2>"$errors" || [ -s "$errors" ]; then
    fail "$*"
    cat "$errors"
  fi
}

# groff takes bytes above 0x9F as Latin-1 without a word: non-ASCII would
# render as something else where man does not convert it first.
if LC_ALL=C grep -n '[^[:print:][:space:]]' "$page"; then fail "non-ASCII bytes in the page"; fi

command -v groff >/dev/null || { echo "FAIL: groff is missing (groff-base)"; exit 1; }
quiet groff -ww -z -man "$page"
quiet groff -t -ww -z -man "$page"
quiet groff -ww -z -Tutf8 -man "$page"
if command -v mandoc >/dev/null; then quiet mandoc -T lint -W warning "$page"; fi
if command -v man >/dev/null; then quiet env LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page"; fi

for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "EXIT STATUS" EXAMPLES; do
  grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$page" || fail "no section $section"
done

# Every option of --help has an entry in OPTIONS: a tag line after .TP, the
# page writing \- for each hyphen.
tags=$(awk '/^\.SH/ { inside = $0 == ".SH OPTIONS" } inside && tagged { print } { tagged = $0 == ".TP" }' "$page" |
  sed 's/\\-/-/g')
for option in $("$program" --help | grep -o -e '--[a-z-]*' -e '^ *-[a-zA-Z]' | tr -d ' '); do
  printf '%s\n' "$tags" | grep -q -e "$option\\>" || fail "OPTIONS lacks $option"
done
exit $failed
