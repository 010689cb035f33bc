#!/bin/sh
# Installs the build into a fresh prefix, finds the program, its manual page
# and the games there, plays the installed demo with the installed program
# from elsewhere, and has the program name where its games are.
# Usage: install_test.sh CMAKE BUILD-DIR SOURCE-DIR
set -eu
cmake=$1
build=$2
source=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

"$cmake" --install "$build" --prefix "$prefix" >"$root/install.log" 2>&1 || {
  cat "$root/install.log"
  exit 1
}

[ -x "$prefix/bin/mwk" ] || fail "no bin/mwk"
cmp -s "$source/docs/mwk.6" "$prefix/share/man/man6/mwk.6" || fail "no share/man/man6/mwk.6"
for file in demo/verbs.dat demo/scenes.dat demo/mwk.cfg demo/walkthrough.txt starter/verbs.dat \
  starter/scenes.dat starter/walkthrough.txt; do
  cmp -s "$source/games/$file" "$prefix/share/games/mwk/$file" || fail "no share/games/mwk/$file"
done
[ $failed = 0 ] || exit 1

mwk=$prefix/bin/mwk
games=$prefix/share/games/mwk
export LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME="$root/home"
cd "$root"

[ "$("$mwk" --version | head -n 1)" = "mwk 1.0.0" ] || fail "--version"
for game in demo starter; do
  "$mwk" --check "$games/$game" >"$root/check" || fail "--check $game: status $?"
  grep -q ": 0 errors" "$root/check" || fail "--check $game: $(cat "$root/check")"
done

printf 'читать письмо\nпривязать лодку\nпомощь\n' | "$mwk" --plain "$games/demo" >"$root/play" ||
  fail "--plain: status $?"
for text in "Огонь на Чаячьем" "Сменщику." "счет +5" "Ваш счет: 5"; do
  grep -q "$text" "$root/play" || fail "the installed demo did not show \"$text\""
done
[ $failed = 0 ] || cat "$root/play"

# Started where there is no game, the installed program names the installed
# games, found beside its own folder: from bin/, and from a games/ folder
# beside it. A copy with no games beside it names none.
mkdir -p "$root/nogame" "$prefix/games" "$root/elsewhere/bin"
cp "$mwk" "$prefix/games/mwk"
cp "$mwk" "$root/elsewhere/bin/mwk"
listed="the installed games are in $games (demo, starter)"
cd "$root/nogame"
for program in "$mwk" "$prefix/games/mwk"; do
  said=$("$program" --plain 2>&1 </dev/null) || fail "$program with no game: status $?"
  [ "$said" = "mwk: no scenes.dat in $root/nogame; $listed" ] || fail "$program with no game said: $said"
  "$program" --help | grep -qF "The installed games are in $games (demo, starter)." ||
    fail "$program --help does not name $games"
done
said=$("$root/elsewhere/bin/mwk" --plain 2>&1 </dev/null) || fail "a copy with no games: status $?"
[ "$said" = "mwk: no scenes.dat in $root/nogame" ] || fail "a copy with no games said: $said"
"$root/elsewhere/bin/mwk" --help | grep -q "installed games" && fail "a copy with no games names some in --help"
exit $failed
