#!/usr/bin/env bash
# Installs a build folder into a temporary prefix, checks that every file of the usual
# layout is there, and starts the installed program.
# Usage: install-prefix.sh <build folder> <app id> <icon size>...
set -euo pipefail
build="$1"
app_id="$2"
icon_sizes=("${@:3}")
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/picture-editor
  share/picture-editor/Media/Cliparts.dat share/picture-editor/Media/Effects.dat
  share/picture-editor/Media/Pattern.dat share/picture-editor/Media/Brush.dat
  share/picture-editor/Media/Sample.jpg share/picture-editor/Media/Sample1.jpg
  share/picture-editor/Media/WMSample.png
  share/picture-editor/Skin/Charm.qss share/picture-editor/Skin/Laconic.qss
  share/picture-editor/Skin/Cool.qss
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
missing=0
for file in "${expected[@]}"; do
  if [[ ! -s "$prefix/$file" ]]; then
    echo "FAIL: not installed: $file"
    missing=1
  fi
done
for size in "${icon_sizes[0]}" "${icon_sizes[-1]}"; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if ! file "$png" | grep -q "$size x $size"; then
    echo "FAIL: $png is not $size x $size: $(file -b "$png")"
    missing=1
  fi
done
((missing == 0)) || exit 1
echo "every file is installed under the prefix"
"$here/start-installed.sh" "$prefix/bin/picture-editor"
