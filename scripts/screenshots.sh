#!/usr/bin/env bash
# Makes the README's pictures from the project's German Wine prefix: the main dialog, once as
# it starts and once with "DATEV-Format (CSV)" chosen and the output list open, its About box,
# both pages of the export sheet and the first page of the sheet before an export in the
# DATEV-Format (shown by the preview tool sheet_preview with sample values), each cropped to
# its window, into docs/screenshots/. Runs on the display
# $BW_DISPLAY (default :99; a private Xvfb is started there when none runs) in a copy of the
# prefix, so that the pictures show the program as it starts the first time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh >/dev/null
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j2 --target buchwandler_exe bw_program_files sheet_preview

source scripts/wine-env.sh
work=$root/build/screenshots
rm -rf "$work"
mkdir -p "$work"
cp -a "$WINEPREFIX" "$work/prefix"
export BW_WINEPREFIX=$work/prefix
source scripts/with-display.sh
started=()
finish() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  bw_stop_display
  rm -rf "$work"
}
trap finish EXIT

# Waits for the window with exactly this caption and prints its X id.
window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1) && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "screenshots: no window \"$1\"" >&2
  return 1
}

# Saves the window's area of the screen as docs/screenshots/NAME.png, active as the user sees
# it after a click on its caption (with the pointer moved out of the way again); with a third
# argument "as-is" without that click, so that an open drop-down list stays open.
shoot() {
  local id=$1 name=$2
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "${3:-}" = as-is ] || xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) click 1 mousemove 1023 767
  sleep 0.5  # the last paint after the window came up
  import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "docs/screenshots/$name.png"
  echo "screenshots: docs/screenshots/$name.png (${WIDTH} x ${HEIGHT})"
}

(cd build/win64 && exec "$BW_WINE" BUCHWANDLER.EXE </dev/null >/dev/null 2>&1) &
started+=($!)
main=$(window BUCHWANDLER)
shoot "$main" main-dialog
# The About box from the system menu, as the user opens it: Alt+Space, then its letter.
xdotool key --clearmodifiers alt+space
sleep 0.5
xdotool key o
shoot "$(window 'Info über Tabulon')" about-box
xdotool key Return
sleep 0.5
# The third item of both lists, chosen from the keyboard as a user would: Tab from "Beenden"
# to the input list, End for its last item, the same in the output list, which stays open.
xdotool key Tab End Tab End alt+Down
shoot "$main" main-dialog-datev-format as-is
xdotool key Escape
"$BW_WINE" taskkill /IM BUCHWANDLER.EXE </dev/null >/dev/null 2>&1 || true

for page in 0 1; do
  (cd build/win64 && exec "$BW_WINE" sheet_preview.exe "$page" </dev/null >/dev/null 2>&1) &
  started+=($!)
  sheet=$(window 'Einstellungen zum DATEV-Export')
  if [ "$page" = 0 ]; then shoot "$sheet" settings-page; else shoot "$sheet" period-page; fi
  "$BW_WINE" taskkill /IM sheet_preview.exe </dev/null >/dev/null 2>&1 || true
  for _ in $(seq 100); do xdotool search --onlyvisible --name '^Einstellungen zum DATEV-Export$' >/dev/null 2>&1 || break; sleep 0.1; done
done

(cd build/win64 && exec "$BW_WINE" sheet_preview.exe 2 </dev/null >/dev/null 2>&1) &
started+=($!)
shoot "$(window 'Einstellungen zum Export im DATEV-Format')" batch-page
"$BW_WINE" taskkill /IM sheet_preview.exe </dev/null >/dev/null 2>&1 || true
