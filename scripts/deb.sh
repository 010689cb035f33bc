#!/bin/sh
# Builds the Debian package mwk_<version>_<arch>.deb into build-deb/, from a
# copy of the tree in build-deb/src (dpkg-buildpackage writes its results
# beside the source folder), and checks it with lintian, which must report no
# error.
#
#   scripts/deb.sh           builds the package
#   scripts/deb.sh --check   builds it, installs it into this machine with
#                            dpkg -i, plays the installed demo to its end as an
#                            unprivileged user, removes it with dpkg -r and
#                            checks that nothing of it is left
#
# Installs what it needs with apt-get when it is missing; run as root.
set -eu
cd "$(dirname "$0")/.."
case "${1:-}" in
  "" | --check) ;;
  *)
    echo "usage: scripts/deb.sh [--check]" >&2
    exit 2
    ;;
esac
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Runs a command as the unprivileged user nobody, in an empty environment
# but for the VAR=VALUE words given first.
as_nobody() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups env -i "$@"
}

# Runs a command as nobody playing, in the folder $home, which is the
# player's HOME, with the system's part of a player's PATH, /usr/games
# included (a copy of mwk in /usr/local/bin is not the package's).
as_player() {
  (cd "$home" && as_nobody HOME="$home" PATH=/usr/bin:/bin:/usr/games LANG=C.UTF-8 "$@")
}

# Replays the walkthrough $1 as the player on the installed game $2; it must
# pass, and its PASS line must match $3.
replay_as_player() {
  cp "$1" "$home/walkthrough.txt"
  chmod a+r "$home/walkthrough.txt"
  if ! result=$(as_player mwk --replay walkthrough.txt "$2" 2>&1); then
    fail "replay of $1: $result"
    return
  fi
  # shellcheck disable=SC2254 # $3 is a pattern
  case "$result" in
    $3) echo "  ${1##*/}: $result" ;;
    *) fail "replay of $1: $result" ;;
  esac
}

# Names the demo's walkthrough, wherever the tree keeps it.
demo_walkthrough() {
  for path in games/demo/walkthrough.txt tests/e2e/demo_walkthrough.txt; do
    if [ -f "$path" ]; then
      echo "$path"
      return
    fi
  done
}

# Removes the package if this script installed it and stops half-way, and the
# scratch folder.
clean_up() {
  if [ -n "${installed:-}" ]; then dpkg -r mwk >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}

# Runs lintian on the build's .changes $1 and every file it lists, showing
# every note; fails on an error. Lintian is run as a user without privileges,
# on a copy that user can read, as it asks.
lint_package() {
  options="--fail-on error --display-info"
  if [ "$(id -u)" != 0 ]; then
    # shellcheck disable=SC2086
    lintian $options "$1"
    return
  fi
  mkdir "$work/lint"
  cp "$1" "$work/lint/"
  sed -n '/^Files:/,/^[^ ]/s/^ .* //p' "$1" | while read -r file; do
    cp "${1%/*}/$file" "$work/lint/"
  done
  chmod -R a+rX "$work/lint"
  # shellcheck disable=SC2086
  as_nobody PATH=/usr/bin:/bin HOME=/nonexistent TMPDIR=/tmp lintian $options "$work/lint/${1##*/}"
}

# Installs the package $1 of version $3, plays it as a player (the demo
# through the walkthrough $2), removes it; fails on anything missing or left
# behind.
check_package() {
  deb=$1
  # Another check of this machine's package waits here for this one to end.
  exec 9>/run/lock/mwk-deb-check.lock
  flock 9
  if dpkg-query -W -f '${db:Status-Abbrev}' mwk 2>/dev/null | grep -q '^.i'; then
    echo "deb.sh: mwk is installed already; --check installs and removes it, so remove it first" >&2
    exit 1
  fi
  home=$work/home
  mkdir "$home"
  chown nobody:nogroup "$home"

  echo "files:"
  dpkg-deb -c "$deb" | awk '{ printf "  %8s %s\n", $3, $6 }'
  dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | sed 's:/$::' | grep -v '^$' >"$work/paths"
  for path in /usr/games/mwk /usr/share/man/man6/mwk.6.gz /usr/share/doc/mwk/copyright \
    /usr/share/doc/mwk/changelog.gz /usr/share/games/mwk/demo/scenes.dat \
    /usr/share/games/mwk/demo/verbs.dat /usr/share/games/mwk/demo/mwk.cfg \
    /usr/share/games/mwk/starter/scenes.dat /usr/share/games/mwk/starter/verbs.dat; do
    grep -qx "$path" "$work/paths" || fail "the package lacks $path"
  done
  grep -q '^/usr/share/doc/mwk/README' "$work/paths" || fail "the package lacks the README"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  case "$depends" in
    *libncursesw6*) ;;
    *) fail "Depends does not name the curses library: $depends" ;;
  esac
  # What exists before the install, such as /usr/games, stays after the removal.
  while read -r path; do
    if [ -e "$path" ]; then echo "$path"; fi
  done <"$work/paths" >"$work/before"

  installed=yes
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }
  echo "installed; played as nobody:"
  [ "$(as_player sh -c 'command -v mwk')" = /usr/games/mwk ] || fail "mwk is not on a player's PATH"
  line=$(as_player mwk --version | head -n 1)
  [ "$line" = "mwk $3" ] || fail "the installed mwk --version says \"$line\", not mwk $3"
  as_player man -w 6 mwk >/dev/null 2>&1 || fail "man 6 mwk finds no page"
  # Started where there is no game, it names the installed ones.
  if as_player mwk --plain >"$work/nogame" 2>&1 </dev/null; then
    grep -q "/usr/share/games/mwk (demo, starter)" "$work/nogame" ||
      fail "mwk started without a game does not name the installed games: $(cat "$work/nogame")"
  else
    fail "mwk started without a game ends with status $?: $(cat "$work/nogame")"
  fi
  replay_as_player "$2" /usr/share/games/mwk/demo "PASS: * commands, score 100"
  # A player's save goes to the player's own folder, never into the game's.
  printf '> привязать лодку\nсчет +5\n> сохраниться\nИгра сохранена\n' >"$work/save.txt"
  replay_as_player "$work/save.txt" /usr/share/games/mwk/demo "PASS: 2 commands, score 5"
  [ -f "$home/.local/share/mwk/demo/save.dat" ] || fail "no save in ~/.local/share/mwk/demo"
  printf '> загрузиться\nЗагрузка прошла успешно\n> помощь\nВаш счет: 5\n' >"$work/load.txt"
  replay_as_player "$work/load.txt" /usr/share/games/mwk/demo "PASS: 2 commands, score *"

  dpkg -r mwk >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }
  installed=
  status=$(dpkg-query -W -f '${db:Status-Abbrev}' mwk 2>/dev/null || true)
  case "$status" in
    "" | un*) ;;
    *) fail "dpkg still knows mwk after dpkg -r: $status" ;;
  esac
  while read -r path; do
    if [ -e "$path" ] && ! grep -qx "$path" "$work/before"; then fail "$path is left after dpkg -r"; fi
  done <"$work/paths"
  [ $failed = 0 ] || exit 1
  echo "removed; nothing left. Checked in $(($(date +%s) - started)) s"
}

if [ "${1:-}" = --check ] && [ "$(id -u)" != 0 ]; then
  echo "deb.sh: --check installs the package into this machine: run it as root" >&2
  exit 1
fi
started=$(date +%s)
work=$(mktemp -d)
trap clean_up EXIT
chmod 755 "$work"
walkthrough=$(demo_walkthrough)
if [ "${1:-}" = --check ] && [ -z "$walkthrough" ]; then
  echo "deb.sh: no walkthrough of the demo in games/demo or tests/e2e" >&2
  exit 1
fi
scripts/install-deps.sh --deb
out=build-deb

# A copy of the tree as it is, edits included, without build folders: the
# files git tracks or would track, or everything but build output outside git.
rm -rf "$out"
mkdir -p "$out/src"
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - | tar -xf - -C "$out/src"
else
  tar --exclude="./build*" --exclude="./fuzz-build*" -cf - . | tar -xf - -C "$out/src"
fi

if ! (cd "$out/src" && dpkg-buildpackage -us -uc -b -Jauto) >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "deb.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
version=$(dpkg-parsechangelog -l "$out/src/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=$out/mwk_${version}_${arch}.deb
[ -f "$deb" ] || {
  echo "deb.sh: dpkg-buildpackage left no $deb" >&2
  exit 1
}

if ! lint_package "$out/mwk_${version}_${arch}.changes" >"$work/lintian" 2>&1; then
  cat "$work/lintian"
  echo "deb.sh: lintian reports errors" >&2
  exit 1
fi
if [ -s "$work/lintian" ]; then
  echo "lintian: no error; it says:"
  sed 's/^/  /' "$work/lintian"
else
  echo "lintian: nothing to say (no error, warning or note)"
fi
echo "built $deb: $(wc -c <"$deb") bytes in $(($(date +%s) - started)) s"
if [ "${1:-}" = --check ]; then check_package "$deb" "$walkthrough" "$version"; fi
