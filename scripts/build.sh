#!/usr/bin/env bash
# Sets up the machine when needed, then configures and builds into build/: the targets named
# (scripts/run.sh names the app's), or everything, tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
# A build/ that another user (mostly root, through sudo) built in can't be written here, and
# ninja would stop half-way with "Error writing to build log: Permission denied". Say so first,
# before the set-up. Root may write anything, so it is not stopped.
if [ -e build ] && [ "$(id -u)" != 0 ]; then
  foreign=$(find build ! -user "$(id -u)" -print -quit)
  if [ -n "$foreign" ]; then
    me=$(id -un)
    {
      echo "build: build/ holds files of another user ($(stat -c %U "$foreign"): $foreign)," \
        "which $me can't rewrite."
      echo "build: give them back to $me, then run this again:  sudo chown -R $me: build"
      echo "build: or, as their owner, remove build/ (it is made again):  sudo rm -rf build"
    } >&2
    exit 1
  fi
fi
bash scripts/setup.sh
if [ -n "${CI:-}" ]; then
  # CI: a compiler warning in our own code fails the build.
  echo "build: configuring build/"
  cmake --preset default -DLAT_WARNINGS_AS_ERRORS=ON >/dev/null
elif [ ! -f build/CMakeCache.txt ]; then
  echo "build: configuring build/"
  cmake --preset default >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
echo "build: building ${*:-everything}"
cmake --build --preset default "${targets[@]}"
