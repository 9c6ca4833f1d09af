#!/usr/bin/env bash
# Installs what build/ holds (built by run.sh, build.sh or test.sh), so that the desktop lists
# Lattimo: into ~/.local for a user and /usr/local for root, decided here by who installs, or
# into --prefix DIR. The programs are stripped of their debugging information. DESTDIR is
# honoured; --build DIR installs another build folder (build-debug/). It builds nothing: as root
# in another user's build/ that would leave files there the user can't rewrite.
set -euo pipefail
usage="usage: scripts/install.sh [--prefix DIR] [--build DIR]"
prefix="" build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix | --build)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      if [ "$1" = --prefix ]; then prefix=$2; else build=$2; fi
      shift 2
      ;;
    --prefix=*) prefix=${1#--prefix=}; shift ;;
    --build=*) build=${1#--build=}; shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
if [ -z "$prefix" ]; then
  if [ "$(id -u)" = 0 ]; then prefix=/usr/local; else prefix=${HOME:?HOME is not set}/.local; fi
fi
# Relative folders are taken from where the command was given.
case "$prefix" in /*) ;; *) prefix=$PWD/$prefix ;; esac
case "$build" in /* | "") ;; *) build=$PWD/$build ;; esac
cd "$(dirname "$0")/.."
build=${build:-$PWD/build}

for p in "$build/bin/lattimo" "$build/bin/lat-engine" "$build/bin/liblattimo-network.so" \
  "$build/cmake_install.cmake"; do
  if [ ! -f "$p" ]; then
    echo "install: $p isn't built; build first (./scripts/run.sh or ./scripts/build.sh lattimo)" >&2
    exit 1
  fi
done

echo "install: into ${DESTDIR:-}$prefix"
cmake --install "$build" --prefix "$prefix" --strip
# CMake writes its list of installed files into the build folder; when root installs another
# user's build, the list goes back to that user, who could otherwise never install again.
if [ "$(id -u)" = 0 ] && [ "$(stat -c %u "$build")" != 0 ]; then
  chown --reference="$build" "$build/install_manifest.txt"
fi
