#!/bin/sh
# Installs the Debian packages the build needs, when they are missing; with
# --tests, what the tests need too; with --web, what the browser build and its
# tests need; with --deb, what building and checking the Debian package needs.
# Run as root.
set -eu
packages="cmake make g++ pkg-config libncurses-dev libedit-dev nlohmann-json3-dev"
for option in "$@"; do
  case "$option" in
    --tests) packages="$packages libgtest-dev libbenchmark-dev libvterm-dev clang libclang-rt-14-dev graphviz groff-base man-db" ;;
    --web) packages="$packages emscripten python3 chromium chromium-driver python3-selenium" ;;
    --deb) packages="$packages build-essential dpkg-dev debhelper lintian" ;;
    *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done
missing=""
for p in $packages; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q $missing
fi
