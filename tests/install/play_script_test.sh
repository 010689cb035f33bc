#!/bin/sh
# scripts/play.sh refuses a name that is no game of games/, at once (before
# building anything), with one line that lists the games there are.
# Usage: play_script_test.sh SOURCE-DIR
set -eu
source=$1
failed=0

games=$(for dir in "$source"/games/*/; do [ -f "$dir/scenes.dat" ] && basename "$dir"; done |
  paste -sd ' ' | sed 's/ /, /g')
[ -n "$games" ] || { echo "FAIL: no games found in $source/games"; exit 1; }
for name in Demo nosuchgame ../tests .. "demo starter"; do
  status=0
  said=$(sh "$source/scripts/play.sh" "$name" 2>&1 >/dev/null </dev/null) || status=$?
  expected="play.sh: no game \"$name\" in games/; the games are: $games"
  if [ $status != 2 ] || [ "$said" != "$expected" ]; then
    echo "FAIL: play.sh \"$name\": status $status, said: $said"
    failed=1
  fi
done
exit $failed
