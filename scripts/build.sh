#!/usr/bin/env bash
# Sets up the machine when needed, then configures and builds into build/: the targets named
# (scripts/run.sh names the app's), or everything, tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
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
