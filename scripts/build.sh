#!/usr/bin/env bash
# Sets up the machine when needed, then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -n "${CI:-}" ]; then
  # CI: a compiler warning in our own code fails the build.
  cmake --preset default -DLAT_WARNINGS_AS_ERRORS=ON >/dev/null
elif [ ! -f build/CMakeCache.txt ]; then
  cmake --preset default >/dev/null
fi
cmake --build --preset default
