#!/usr/bin/env bash
# Builds the Debian package from a release build, installs it with its declared dependencies,
# starts the installed program under Xvfb, and removes the package again.
# Needs root (installing packages); exits 77 (skipped) otherwise.
# Usage: debian-package.sh <source folder> <build folder> <app id>
set -euo pipefail
source_dir="$1"
build="$2"
app_id="$3"
here="$(cd "$(dirname "$0")" && pwd)"
if [[ $(id -u) -ne 0 ]]; then
  echo "installing a package needs root: skipped"
  exit 77
fi
source "$source_dir/scripts/env.sh"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPE_BUILD_TESTS=OFF -DPE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -f "$build"/picture-editor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=("$build"/picture-editor_*.deb)
echo "built ${package[0]##*/}"

depends="$(dpkg-deb -f "${package[0]}" Depends)"
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 qt6-image-formats-plugins; do
  if [[ "$depends" != *"$needed"* ]]; then
    echo "FAIL: the package does not depend on $needed"
    exit 1
  fi
done

trap 'dpkg -r picture-editor >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${package[0]}" >/dev/null
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null
"$here/start-installed.sh" /usr/bin/picture-editor

dpkg -r picture-editor >/dev/null
if [[ -e /usr/bin/picture-editor || -e /usr/share/picture-editor ]]; then
  echo "FAIL: removing the package left its files"
  exit 1
fi
echo "the package installs, starts and uninstalls"
