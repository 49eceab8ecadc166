# Sourced by the scripts that run Windows programs: one Wine prefix for the project, run as a
# German user has it. Wine takes its regional settings from the locale it starts in, so every
# Wine process of the project starts in de_DE (date separator ".", decimal comma, German
# common dialogs); setup makes that locale.
BW_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${BW_WINEPREFIX:-$BW_ROOT/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
export LANG=de_DE.UTF-8
export LC_ALL=de_DE.UTF-8
BW_WINE=/usr/lib/wine/wine64
BW_WINESERVER=/usr/lib/wine/wineserver
