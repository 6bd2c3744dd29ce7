# Sourced by the build scripts: a shared ccache whose paths are relative to the project,
# so a fresh clone in another folder reuses the cache.
PE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$PE_ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/picture-editor-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_NOHASHDIR=1
