#!/bin/sh
# Installs the build into a fresh prefix, finds the program, its manual page
# and the games there, and plays the installed demo with the installed
# program from elsewhere.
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
for file in demo/verbs.dat demo/scenes.dat demo/mwk.cfg starter/verbs.dat starter/scenes.dat; do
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
exit $failed
