#!/usr/bin/env bash
# Builds the Debian package of one edition and prints its path:
#
#   scripts/package.sh [--edition school|college]
#
# The edition is fixed at build time, so each has a build folder of its own:
# build/ for College (the one scripts/build.sh makes), build-school/ for
# School; BUILD_DIR chooses another. Only the program and the account gateway
# are built here. Install the package with `apt-get install ./voxwell_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
edition=college

while [ $# -gt 0 ]; do
  case "$1" in
    --edition) edition=${2:?--edition needs school or college}; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "package: unknown argument $1" >&2; exit 2 ;;
  esac
done
case "$edition" in
  college) school=OFF; default_dir=$root/build ;;
  school) school=ON; default_dir=$root/build-school ;;
  *) echo "package: the edition is school or college, not $edition" >&2; exit 2 ;;
esac
build_dir=${BUILD_DIR:-$default_dir}

"$root/scripts/install-deps.sh" build-essential cmake pkg-config dpkg-dev
"$root/scripts/fetch-whisper.sh"
"$root/scripts/fetch-web-packages.sh"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVOXWELL_SCHOOL_EDITION="$school" >/dev/null
cmake --build "$build_dir" --target voxwell voxwell-gateway -j"$(nproc)"
(cd "$build_dir" && cpack -G DEB -B "$build_dir/packages" >/dev/null)
ls "$build_dir"/packages/voxwell_*_"$edition"_*.deb
