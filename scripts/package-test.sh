#!/usr/bin/env bash
# Builds the College package and tries it as a learner's computer gets it:
# installed with `apt-get install ./voxwell_*.deb`, the program run from the
# PATH (its scripted command, `voxwell serve`, the window under a virtual
# display), then removed, checking that none of its files is left. Needs root
# (or sudo) and a machine without a Voxwell package installed. BUILD_DIR
# chooses the build folder (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/desktop-display.sh"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' voxwell 2>/dev/null | grep -q 'install ok installed'; then
  echo "package-test: a voxwell package is installed already; remove it first" >&2
  exit 1
fi
deb=$("$root/scripts/package.sh" --edition college | tail -n 1)
echo "package: $deb, $(du -h "$deb" | cut -f1)"
dpkg-deb --field "$deb" Installed-Size Depends

# apt-get takes a local package only by a path that starts with ./ or /.
work=$(mktemp -d)
remove_package() {
  "${sudo_cmd[@]}" apt-get remove --purge -y -qq voxwell >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap remove_package EXIT
cp "$deb" "$work/"
chmod -R a+rX "$work"
(cd "$work" && "${sudo_cmd[@]}" apt-get install -y -qq "./$(basename "$deb")" >/dev/null)
mapfile -t owned < <(dpkg -L voxwell)

timeout 300 "${display_run[@]}" node --test "$root/tests/package/installed.test.mjs"

"${sudo_cmd[@]}" apt-get remove --purge -y -qq voxwell >/dev/null
left=()
for path in "${owned[@]}"; do
  # Shared folders (/usr/bin, the icon theme) stay; the package's own go.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == /usr/lib/voxwell* ]]; }; then left+=("$path"); fi
done
if [ ${#left[@]} -gt 0 ]; then
  printf 'package-test: left behind after removal: %s\n' "${left[@]}" >&2
  exit 1
fi
if dpkg-query -W -f='${Status}' voxwell 2>/dev/null | grep -q 'install ok installed'; then
  echo "package-test: dpkg still lists voxwell after removal" >&2
  exit 1
fi
echo "package-test: installed, ran and removed without a trace"
