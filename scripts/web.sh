#!/bin/sh
# Builds the page that plays the games in a browser into build-web/, a folder
# of static files: index.html, page.js, mwk.js and mwk.wasm, and the bundled
# games in games/<name>/; beside it the studio, studio.html, with its script
# and the tools (mwktools.js and mwktools.wasm).
#
#   scripts/web.sh                  builds the page
#   scripts/web.sh --serve [PORT]   builds it and serves it on localhost (8000)
#   scripts/web.sh --screenshot     builds it and takes the README's picture
#   scripts/web.sh --release GAME-DIR OUT.html
#                                   builds it and releases the game in GAME-DIR
#                                   as one HTML file (its identifier is kept in
#                                   GAME-DIR/game.id, made on the first release)
#
# Installs what it needs with apt-get when it is missing (run as root), and
# the page's npm packages (web/package.json, pinned by web/package-lock.json)
# with the machine's own Node and npm.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
# npm ci again only when the lock file changed since the last install.
if ! command -v npm >/dev/null 2>&1; then
  echo "web.sh: no npm on this machine; the page's packages (web/package.json) are left out" >&2
elif ! cmp -s web/package-lock.json web/node_modules/.mwk-installed-lock 2>/dev/null; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp web/package-lock.json web/node_modules/.mwk-installed-lock
fi
# Emscripten's optimizer loads acorn from Debian's Node modules.
export NODE_PATH=/usr/share/nodejs
site="$PWD/build-web"
emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=Release -DMWK_WEB_SITE="$site" >/dev/null 2>&1 ||
  emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=Release -DMWK_WEB_SITE="$site"
cmake --build build-emscripten -j2 >/dev/null

case "${1:-}" in
  --serve)
    port="${2:-8000}"
    echo "Open http://localhost:$port/ (?game=starter for the example world)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
    ;;
  --screenshot)
    mkdir -p docs
    exec /usr/bin/python3 tests/web/screenshot.py "$site" docs/browser.png
    ;;
  --release)
    if [ $# -ne 3 ]; then
      echo "usage: scripts/web.sh --release GAME-DIR OUT.html" >&2
      exit 2
    fi
    exec node build-emscripten/release.cjs "$site" "$2" "$3"
    ;;
  "") ;;
  *)
    echo "usage: scripts/web.sh [--serve [PORT] | --screenshot | --release GAME-DIR OUT.html]" >&2
    exit 2
    ;;
esac
