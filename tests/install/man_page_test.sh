#!/bin/sh
# The manual page renders without a single warning through groff and man,
# shows its Cyrillic as Cyrillic, has the sections a reader looks for, and
# documents every option that --help lists.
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

# The page is UTF-8: groff reads it through preconv (-k), as man does.
command -v groff >/dev/null || { echo "FAIL: groff is missing (groff-base)"; exit 1; }
command -v man >/dev/null || { echo "FAIL: man is missing (man-db)"; exit 1; }
quiet groff -k -ww -z -Tutf8 -man "$page"
if command -v mandoc >/dev/null; then quiet mandoc -T lint -W warning "$page"; fi
quiet env LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page"

# The interpreter's own commands and the typing rules reach the reader in
# Cyrillic (looked for in the text as one line, single-spaced).
rendered=$(env LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | tr -s ' \n' '  ')
for text in осмотреться "осмотреть предмет" "идти на север" инвентарь помощь \
  сохраниться загрузиться сначала выход "type х ъ ж э б ю" "write е"; do
  printf '%s\n' "$rendered" | grep -q "$text" || fail "man -l does not show \"$text\""
done

for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS COMMANDS FILES "EXIT STATUS" EXAMPLES; do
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
