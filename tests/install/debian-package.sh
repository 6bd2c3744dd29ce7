#!/usr/bin/env bash
# Makes the Debian package of the build under test, installs it with its declared
# dependencies, starts the installed program under Xvfb, and removes the package again.
# Needs root (installing packages); exits 77 (skipped) otherwise.
# Usage: debian-package.sh <build folder> <app id>
set -euo pipefail
build="$1"
app_id="$2"
here="$(cd "$(dirname "$0")" && pwd)"
if [[ $(id -u) -ne 0 ]]; then
  echo "installing a package needs root: skipped"
  exit 77
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
log="$out/steps.log"
# Runs a step with its output in the log; prints the log when the step fails.
logged() {
  if ! "$@" >>"$log" 2>&1; then
    echo "FAIL: $*"
    cat "$log"
    exit 1
  fi
}

logged cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake"
package=("$out"/picture-editor_*.deb)
echo "made ${package[0]##*/}"

depends="$(dpkg-deb -f "${package[0]}" Depends)"
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 qt6-image-formats-plugins; do
  if [[ "$depends" != *"$needed"* ]]; then
    echo "FAIL: the package does not depend on $needed"
    exit 1
  fi
done

trap 'dpkg -r picture-editor >/dev/null 2>&1 || true; rm -rf "$out"' EXIT
logged env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${package[0]}"
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null
"$here/start-installed.sh" /usr/bin/picture-editor

logged dpkg -r picture-editor
if [[ -e /usr/bin/picture-editor || -e /usr/share/picture-editor ]]; then
  echo "FAIL: removing the package left its files"
  exit 1
fi
echo "the package installs, starts and uninstalls"
