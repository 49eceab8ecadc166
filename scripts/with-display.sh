# Sourced: makes sure an X display (Xvfb) and a persistent wineserver are up for Windows programs.
# Sets BW_STARTED_XVFB / BW_STARTED_WINESERVER so the caller can stop what it started.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
export DISPLAY=${BW_DISPLAY:-:99}
BW_STARTED_XVFB=
if ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  BW_STARTED_XVFB=$!
  for _ in $(seq 50); do xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
fi
# A persistent server, detached from any pipe, keeps each Wine process start cheap.
"$BW_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
"$BW_WINE" wineboot </dev/null >/dev/null 2>&1 || true
bw_stop_display() {
  "$BW_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  [ -n "$BW_STARTED_XVFB" ] && kill "$BW_STARTED_XVFB" 2>/dev/null || true
}
