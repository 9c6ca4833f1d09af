#!/usr/bin/env bash
# Refreshes the font and icon files kept under third_party/ from the npm registry, for whoever
# upgrades them:
#   scripts/refresh-third-party.sh PACKAGE VERSION [PATH-IN-PACKAGE...]
# e.g. scripts/refresh-third-party.sh lucide-static 1.63.0 icons/anchor.svg
# Every file already kept for PACKAGE is taken again from VERSION at the same path inside the
# package, plus the PATHs named (a new icon; then list it in cmake/LatAssets.cmake too). The
# registry's tarball is checked against the integrity the registry gives for it, and
# third_party/PACKAGE/VERSION records where the files came from. Needs curl, tar and sha512sum;
# no Node.js. NPM_REGISTRY names another registry.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
package=$1 version=$2
shift 2
case "$package$version" in
  */* | *..* | "") echo "refresh: not a package name and version: $package $version" >&2; exit 2 ;;
esac
dest=third_party/$package
registry=${NPM_REGISTRY:-https://registry.npmjs.org}
work=$(mktemp -d)
trap 'rm -rf "$work" "$dest.new"' EXIT

echo "refresh: $package $version: asking $registry"
meta=$(curl -fsSL --proto '=https' "$registry/$package/$version")
# The two fields of "dist" that matter, read without a JSON tool: their values hold no quotes.
field() { grep -o "\"$1\" *: *\"[^\"]*\"" <<<"$meta" | head -n 1 | sed 's/.*: *"\(.*\)"$/\1/'; }
tarball=$(field tarball)
integrity=$(field integrity)
if [ -z "$tarball" ] || [ -z "$integrity" ]; then
  echo "refresh: the registry names no tarball or sha512 integrity for $package $version" >&2
  exit 1
fi
echo "refresh: downloading $tarball"
curl -fsSL --proto '=https' -o "$work/package.tgz" "$tarball"
# The integrity is the digest's bytes in base64: the hex digits turned back into bytes first
# (basenc reads upper-case hex only).
got="sha512-$(sha512sum "$work/package.tgz" | cut -d ' ' -f 1 | tr a-f A-F | basenc --base16 -d | base64 -w 0)"
if [ "$got" != "$integrity" ]; then
  echo "refresh: $tarball doesn't match its integrity ($got, expected $integrity)" >&2
  exit 1
fi
mkdir "$work/unpacked"
tar -xzf "$work/package.tgz" -C "$work/unpacked" --no-same-owner --no-same-permissions
root="$work/unpacked/package" # npm packs everything below package/

files=()
if [ -d "$dest" ]; then
  while IFS= read -r -d '' f; do
    files+=("${f#"$dest"/}")
  done < <(find "$dest" -type f ! -name VERSION -print0 | sort -z)
fi
files+=("$@")
if [ ${#files[@]} -eq 0 ]; then
  echo "refresh: nothing is kept for $package yet: name the files to take from it" >&2
  exit 1
fi
missing=0
for f in "${files[@]}"; do
  if [ ! -f "$root/$f" ] || [ -L "$root/$f" ]; then
    echo "refresh: $package $version has no file $f" >&2
    missing=1
  fi
done
[ $missing = 0 ] || exit 1

# Put together beside the old files, which are replaced only once everything is there.
rm -rf "$dest.new"
for f in "${files[@]}"; do
  install -D -m 0644 "$root/$f" "$dest.new/$f"
done
cat >"$dest.new/VERSION" <<EOF
$package $version
from $tarball
integrity $integrity
Only the files Lattimo embeds are kept, each at its path inside the package, with the package's
licence. Refreshed with: scripts/refresh-third-party.sh $package <version>
EOF
rm -rf "$dest"
mv "$dest.new" "$dest"
echo "refresh: $package $version: ${#files[@]} files in $dest"
