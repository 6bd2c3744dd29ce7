#!/usr/bin/env bash
# Starts an installed picture-editor under Xvfb as a first-time user with an English locale,
# waits for its main window to show the sample picture (so it found its media and its
# language table), then asks it to end with SIGTERM and checks that it ended cleanly.
# Usage: start-installed.sh <program>
set -euo pipefail
program="$1"
if [[ -z "${PE_UNDER_XVFB:-}" ]]; then
  PE_UNDER_XVFB=1 exec "$(dirname "$0")/../support/with-xvfb.sh" 1280x1024x24 "$0" "$@"
fi
world="$(mktemp -d)"
trap 'rm -rf "$world"' EXIT
export HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_RUNTIME_DIR="$world/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=detect_leaks=0 # a sanitizer build may be the one installed

title="Sample.jpg - Lancui Paint"
"$program" &
pid=$!
shown=""
for _ in $(seq 1 240); do
  if xwininfo -root -tree | grep -qF "\"$title\""; then
    shown=yes
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
if [[ -z "$shown" ]]; then
  echo "FAIL: no window titled \"$title\"; windows:"
  xwininfo -root -tree | grep '"' || true
  kill "$pid" 2>/dev/null || true
  exit 1
fi
echo "the installed program shows \"$title\""
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
if [[ $status -ne 0 ]]; then
  echo "FAIL: the program ended with status $status"
  exit 1
fi
echo "the installed program ended cleanly"
