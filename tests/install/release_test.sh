#!/bin/sh
# What a release states in more than one place agrees: the version in the
# program's --version (made from the build's project version), the top entry
# of the Debian package's changelog and the manual page's footer; the licence
# in LICENSE and in the package's copyright file.
# Usage: release_test.sh PROGRAM SOURCE-DIR
set -eu
program=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

line=$("$program" --version | head -n 1)
version=${line#mwk }
if [ "$line" != "mwk $version" ] || [ -z "$version" ]; then fail "--version's first line is \"$line\""; fi

# The top entry's heading: "mwk (VERSION) DISTRIBUTION; urgency=..."
entry=$(head -n 1 "$source/debian/changelog")
[ "$entry" = "${entry#mwk ("$version") }" ] &&
  fail "debian/changelog's top entry \"$entry\" is not version $version of mwk"

# .TH MWK 6 DATE "mwk VERSION" ...
heading=$(grep '^\.TH ' "$source/docs/mwk.6" || true)
case "$heading" in
  *" \"mwk $version\" "*) ;;
  *) fail "the manual page's heading \"$heading\" does not name mwk $version" ;;
esac

# The copyright file holds LICENSE's holder and, as the last paragraph's
# indented body, its whole permission text.
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holder" "$source/debian/copyright" ||
  fail "debian/copyright does not name \"$holder\" as LICENSE does"
sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" >"$work/license"
awk '/^License: / { body = "" } /^ / { line = substr($0, 2); body = body (line == "." ? "" : line) "\n" }
  END { printf "%s", body }' "$source/debian/copyright" >"$work/copyright"
cmp -s "$work/license" "$work/copyright" ||
  fail "debian/copyright's licence text is not LICENSE's: $(diff "$work/license" "$work/copyright")"

[ $failed = 1 ] || echo "mwk $version everywhere; one licence"
exit $failed
