#!/usr/bin/env bash
# Which of Lattimo's default shortcuts collide with each desktop's own, out of the box: fetches
# the desktops' data packages from Debian (nothing is installed), unpacks them into a temporary
# folder and runs build/bin/lat_desktop_collisions once per desktop against that data, as the
# shortcut editor would check a recorded combination.
#   scripts/desktop-collisions.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
tool=$build/bin/lat_desktop_collisions
[ -x "$tool" ] || { echo "desktop-collisions: $tool is missing; build first (cmake --build --preset default)" >&2; exit 1; }
for cmd in apt-get dpkg-deb glib-compile-schemas; do
  command -v "$cmd" >/dev/null || { echo "desktop-collisions: needs $cmd" >&2; exit 1; }
done
work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "# data in $work" >&2 || trap 'rm -rf "$work"' EXIT
packages=(gsettings-desktop-schemas mutter-common gnome-settings-daemon-common gnome-shell-common
  gnome-control-center-data cinnamon-desktop-data marco-common mate-settings-daemon-common
  xfce4-settings libxfce4ui-common xfwm4 openbox lxqt-globalkeys lxqt-session konsole khotkeys-data kwin-common)
mkdir -p "$work/debs" "$work/root"
(cd "$work/debs" && apt-get download "${packages[@]}" >/dev/null 2>"$work/apt.log") || {
  # A package another Debian release lacks is left out rather than failing the whole list.
  for p in "${packages[@]}"; do (cd "$work/debs" && apt-get download "$p" >/dev/null 2>&1) || echo "# not fetched: $p"; done
}
for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$work/root"; done
glib-compile-schemas "$work/root/usr/share/glib-2.0/schemas"
for desktop in GNOME KDE XFCE LXQt LXDE Openbox X-Cinnamon MATE; do
  echo "## $desktop"
  mkdir -p "$work/home-$desktop"
  env -i PATH="$PATH" HOME="$work/home-$desktop" XDG_CONFIG_HOME="$work/home-$desktop/.config" \
    XDG_DATA_HOME="$work/home-$desktop/.local/share" XDG_CONFIG_DIRS="$work/root/etc/xdg" \
    XDG_DATA_DIRS="$work/root/usr/share" XDG_CURRENT_DESKTOP="$desktop" \
    GSETTINGS_SCHEMA_DIR="$work/root/usr/share/glib-2.0/schemas" GSETTINGS_BACKEND=memory \
    LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$tool"
done
