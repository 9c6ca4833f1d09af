#!/usr/bin/env bash
# Installs everything Lattimo needs to build, run and test on Debian 12.
# Idempotent: when everything is already present it only checks and returns.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  SUDO=sudo
fi

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6 libgl-dev
  qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools # lupdate and lrelease, and their CMake package
  libxtst-dev libx11-dev libxfixes-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtomlplusplus-dev rapidjson-dev
  xvfb xauth trayer x11-utils fonts-dejavu-core dbus
  locales # sources from which a test compiles a decimal-comma locale
  desktop-file-utils libglib2.0-bin # the desktop's own readers, for the autostart entry's test
  libglib2.0-dev # GIO's headers: the desktop's shortcuts in GSettings (GIO itself is opened at run time)
  gsettings-desktop-schemas # GNOME's shortcut schemas, which the desktop-shortcut tests read
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from another source than Debian; only its commands matter.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Fonts and icons, pinned by package-lock.json.
stamp=node_modules/.lattimo-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  echo "setup: installing npm packages"
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
  cp package-lock.json "$stamp"
fi
