#!/usr/bin/env bash
# Installs what is missing, builds the program (release) and starts it.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$PE_ROOT/scripts/install-deps.sh"
cmake -S "$PE_ROOT" -B "$PE_ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPE_BUILD_TESTS=OFF -DPE_BUILD_BENCH=OFF
# The program and its icons: everything `cmake --install` puts in place.
cmake --build "$PE_ROOT/build/release" --target picture-editor desktop_icons
exec "$PE_ROOT/build/release/bin/picture-editor" "$@"
