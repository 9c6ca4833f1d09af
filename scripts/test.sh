#!/usr/bin/env bash
# Sets up, builds and runs every test (or those the arguments pick, as ctest takes them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# The tests run with a temporary folder of their own, and pass only if they leave it empty:
# a test that leaves something behind (a killed child's folders, a fallback folder) fails the run
# even when every case passed.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lattimo-tests.XXXXXX")
# Others may pass through it, not list it: as root, a test runs the app as nobody in a home of
# its own in there.
chmod 0711 "$tmp"
trap 'rm -rf "$tmp"' EXIT
status=0
TMPDIR=$tmp ctest --preset default "$@" || status=$?
if [ -n "$(ls -A "$tmp")" ]; then
  echo "test: the tests left these in their temporary folder ($tmp):" >&2
  (cd "$tmp" && find . -mindepth 1 -maxdepth 3 | sort | head -n 40) >&2
  [ "$status" != 0 ] || status=1
fi
exit "$status"
