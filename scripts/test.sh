#!/bin/sh
# Builds everything and runs every test: once optimised, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then a short fuzz run of
# every fuzz target; then the page, built for the browser, in headless
# Chromium; last the Debian package, built, installed into this machine,
# played and removed again (scripts/deb.sh --check, under a minute). A build
# that holds no tests fails instead of passing.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests --web --deb
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMWK_TESTS=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --no-tests=error -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMWK_SANITIZE=ON -DMWK_TESTS=ON
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure --no-tests=error -j"$jobs")

scripts/fuzz.sh 20

/usr/bin/python3 tests/web/web_test.py
(cd web && node --test studio/)

scripts/deb.sh --check
