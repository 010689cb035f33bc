#!/bin/sh
# scripts/play.sh refuses a name that is no game of games/, at once (before
# building anything), with one line that lists the games there are.
# Usage: play_script_test.sh SOURCE-DIR
set -eu
source=$1
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

games=$(for dir in "$source"/games/*/; do [ -f "$dir/scenes.dat" ] && basename "$dir"; done |
  paste -sd ' ' | sed 's/ /, /g')
[ -n "$games" ] || fail "no games found in $source/games"
for name in Demo nosuchgame ../tests .. "demo starter"; do
  status=0
  sh "$source/scripts/play.sh" "$name" >/dev/null 2>"$errors" </dev/null || status=$?
  [ $status = 2 ] || fail "play.sh \"$name\": status $status, not 2"
  [ "$(wc -l <"$errors")" = 1 ] || fail "play.sh \"$name\" said: $(cat "$errors")"
  grep -qF "no game \"$name\"" "$errors" || fail "play.sh \"$name\" did not name it: $(cat "$errors")"
  grep -qF "the games are: $games" "$errors" || fail "play.sh \"$name\" did not list $games: $(cat "$errors")"
done
exit $failed
