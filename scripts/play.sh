#!/bin/sh
# Builds the program and the games (nothing else: no tests), then plays the
# demo, or the game named, in the build tree, where a save never touches the
# repository.
set -eu
cd "$(dirname "$0")/.."
# A name that is no game of games/ is refused before anything is built.
game="${1:-demo}"
game=${game%/}
case "$game" in
  */* | .*) known=no ;;
  *) if [ -f "games/$game/scenes.dat" ]; then known=yes; else known=no; fi ;;
esac
if [ $known = no ]; then
  games=$(for dir in games/*/; do [ -f "$dir/scenes.dat" ] && basename "$dir"; done |
    paste -sd ' ' | sed 's/ /, /g')
  echo "play.sh: no game \"$game\" in games/; the games are: $games" >&2
  exit 2
fi
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target mwk games >/dev/null
# The game needs an 80 x 25 terminal; say so before it starts rather than
# have it end at once.
size=$(stty size 2>/dev/null || echo "25 80")
rows=${size% *}
columns=${size#* }
if [ "$rows" -gt 0 ] && { [ "$rows" -lt 25 ] || [ "$columns" -lt 80 ]; }; then
  echo "mwk: the terminal is ${columns}×${rows}; the game needs at least 80×25" >&2
  exit 1
fi
cd "build/games/$game"
# Letters typed with a Russian layout count as well as the Latin keys.
exec ../../mwk --russian-layout
