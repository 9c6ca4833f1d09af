#!/usr/bin/env bash
# Installs everything Lattimo needs to build, run and test on Debian 12.
# Idempotent: when everything is already present it only checks and returns, as any user, with
# no sudo. A set-up that was interrupted mid-install (dpkg left packages unconfigured) is
# finished by the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6 libgl-dev
  qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools # lupdate and lrelease, and their CMake package
  qt6-base-private-dev # the tests switch on accessibility on the offscreen platform to record its events
  libxtst-dev libx11-dev libxfixes-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtomlplusplus-dev rapidjson-dev
  xvfb xauth trayer x11-utils fonts-dejavu-core dbus
  locales # sources from which a test compiles a decimal-comma locale
  desktop-file-utils libglib2.0-bin # the desktop's own readers, for the autostart entry's and the install's tests
  libglib2.0-dev # GIO's headers: the desktop's shortcuts in GSettings (GIO itself is opened at run time)
  gsettings-desktop-schemas # GNOME's shortcut schemas, which the desktop-shortcut tests read
  gettext # msgfmt, which compiles the catalogues of the test of the desktops' translated shortcut names
  clang-format # the formatting check (lint.Format) holds every source to .clang-format
)

# One question to dpkg for all of them (a package it doesn't know is missing too). Reading
# dpkg's database needs no privileges.
declare -A installed=()
while read -r name state; do
  [ "$state" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
# A set-up stopped while dpkg was at work (Ctrl-C, a lost connection) leaves packages unpacked
# but not configured, and apt refuses to go on until they are.
unfinished=$(dpkg --audit 2>/dev/null || true)
[ ${#missing[@]} -gt 0 ] || [ -n "$unfinished" ] || exit 0

# Only installing needs root: through sudo when this isn't root. Without either, say what is
# missing and what root has to run, rather than fail on the first privileged step.
SUDO=""
if [ "$(id -u)" != 0 ]; then
  if ! command -v sudo >/dev/null; then
    {
      [ ${#missing[@]} -eq 0 ] || echo "setup: missing packages: ${missing[*]}"
      [ -z "$unfinished" ] || echo "setup: an earlier installation was interrupted and must be finished"
      echo "setup: installing needs root, and sudo isn't installed. As root (su -), run:"
      [ -z "$unfinished" ] || echo "  dpkg --configure -a"
      [ ${#missing[@]} -eq 0 ] ||
        echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
      echo "setup: then run this command again."
    } >&2
    exit 1
  fi
  SUDO=sudo
fi

log=""
# Ctrl-C (or a kill) during the install is no failure of apt's: say so, and that the next run
# finishes the work, then end by the same signal so that the scripts that called this one stop.
interrupted() {
  trap - INT TERM
  echo >&2
  echo "setup: interrupted; packages may be left half installed. Run the same command again:" \
    "it finishes the installation." >&2
  [ -z "$log" ] || rm -f "$log"
  kill -s "$1" $$
}
trap 'interrupted INT' INT
trap 'interrupted TERM' TERM

log=$(mktemp "${TMPDIR:-/tmp}/lattimo-setup.XXXXXX.log")
keep_log=""
if [ -n "$unfinished" ]; then
  echo "setup: finishing an interrupted installation (dpkg --configure -a; its output goes to $log)"
  # Packages whose dependencies never arrived stay unconfigured here; the install below
  # brings the dependencies and configures them.
  if ! $SUDO env DEBIAN_FRONTEND=noninteractive dpkg --configure -a >>"$log" 2>&1; then
    echo "setup: dpkg left some packages unconfigured (see $log)"
    keep_log=1
  fi
fi
if [ ${#missing[@]} -eq 0 ]; then
  [ -n "$keep_log" ] || rm -f "$log"
  exit 0
fi

# apt's status lines (APT::Status-Fd) become a line at every tenth of the way through
# downloading and through installing.
progress() {
  local line kind pct what last="" step
  while IFS= read -r line; do
    case "$line" in
      dlstatus:* | pmstatus:*)
        IFS=: read -r kind _ pct what <<<"$line"
        pct=${pct%%.*}
        step=$((pct / 10 * 10))
        if [ "$kind$step" != "$last" ]; then
          last=$kind$step
          [ "$kind" = dlstatus ] && kind=downloading || kind=installing
          printf 'setup: %s %3d%%  %s\n' "$kind" "$pct" "$what"
        fi
        ;;
      *) printf '%s\n' "$line" >>"$log" ;;
    esac
  done
}
fail() {
  echo "setup: $1 failed; the last lines of $log:" >&2
  tail -n 25 "$log" >&2
  exit 1
}

echo "setup: ${#missing[@]} packages to install: ${missing[*]}"
echo "setup: updating the package lists"
$SUDO apt-get update -q
echo "setup: installing (on a new machine this takes several minutes; apt's full output goes to $log)"
# apt's status goes to the pipe on a descriptor of its own (3, opened inside sudo, which closes
# the others); apt and the packages' scripts write everything else to the log. Sharing the pipe
# with them fails: apt makes its status descriptor non-blocking, and a script writing to a full
# pipe then gets an error and fails its package.
# shellcheck disable=SC2016 # the inner shell expands its own arguments
$SUDO env DEBIAN_FRONTEND=noninteractive bash -c 'exec 3>&1 >>"$0" 2>&1
  exec apt-get install -y -q --no-install-recommends -o APT::Status-Fd=3 -o Dpkg::Use-Pty=0 "$@"' \
  "$log" "${missing[@]}" | progress || fail "apt-get install"
echo "setup: installed"
rm -f "$log"
