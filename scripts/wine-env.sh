# Sourced by the scripts that run Windows programs: one Wine prefix for the project.
BW_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${BW_WINEPREFIX:-$BW_ROOT/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
BW_WINE=/usr/lib/wine/wine64
BW_WINESERVER=/usr/lib/wine/wineserver
