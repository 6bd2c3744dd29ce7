#!/bin/sh
# Runs a command under an X server of its own: with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]
# The server picks a free display number itself and tells it through a pipe (-displayfd), so
# test runs started side by side never end up on one server, as choosing the number before
# starting the server can make them.
dir=$(mktemp -d) || exit 1
mkfifo "$dir/display" || exit 1
Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
shift
read -r number <"$dir/display"
if [ -z "$number" ]; then
  echo "with-xvfb: the X server did not start" >&2
  cat "$dir/log" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
