#!/usr/bin/env bash
# Sets up, builds what starting needs (BUCHWANDLER.EXE, kartei.dll and the program-folder files
# of the 64-bit Windows build, no tests) and starts BUCHWANDLER.EXE under Wine: on $DISPLAY, or
# on a fresh Xvfb when no display is set. Where no display can be had at all, it says so and
# converts the project's sample files with the command line (built natively) instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# Builds targets of a preset, showing the build's progress.
build() {
  local preset=$1
  shift
  echo "run: building $* ($preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2 --target "$@"
}

scripts/setup.sh
build win64 buchwandler_exe bw_program_files

source scripts/wine-env.sh

started_xvfb=
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$started_xvfb" ] && kill "$started_xvfb" 2>/dev/null || true
}
trap cleanup EXIT

display_works() { [ -n "${DISPLAY:-}" ] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; }

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  # The first display number nobody uses.
  for n in $(seq 90 150); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  started_xvfb=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do display_works && break; sleep 0.1; done
  echo "run: no display was set; started Xvfb on $DISPLAY (screenshots: import -display $DISPLAY -window root shot.png)"
fi

if display_works; then
  echo "run: starting build/win64/BUCHWANDLER.EXE under wine64 on $DISPLAY"
  cd "$root/build/win64"
  "$BW_WINE" BUCHWANDLER.EXE &
  program=$!
  if [ -n "$started_xvfb" ]; then
    # Nobody can see this display: show that the dialog came up, then keep it running.
    for _ in $(seq 300); do
      xdotool search --onlyvisible --name '^BUCHWANDLER$' >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep 1  # shown is not yet painted
    import -display "$DISPLAY" -window root "$root/build/run-screenshot.png" 2>/dev/null &&
      echo "run: the main dialog is up; screenshot in build/run-screenshot.png (Ctrl+C ends it)"
  fi
  wait "$program" || true
  program=
  exit 0
fi

echo "run: no display available (DISPLAY is unset and Xvfb is missing): the Windows program cannot be shown."
echo "run: converting the sample files with the command line instead (build/native/buchwandler)."
build native buchwandler_cli kartei
out=$(mktemp -d)
cli="$root/build/native/buchwandler"
echo "run: DATEV files samples/kne -> booking table $out/buchungen.csv"
"$cli" "datev:$root/samples/kne" "db:$out/buchungen.csv" --profil "$out/BUCHWANDLER.INI"
echo "run: booking table samples/buchungen.csv -> DATEV files in $out"
"$cli" "db:$root/samples/buchungen.csv" "datev:$out" --profil "$out/BUCHWANDLER.INI"
ls -l "$out"
