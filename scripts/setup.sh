#!/usr/bin/env bash
# Installs everything the project needs from Debian packages and prepares the Wine prefix.
# Safe to run again: it skips what is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build make
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  googletest libbenchmark-dev
  wine wine64 xvfb xauth x11-utils imagemagick xdotool fonts-wine openbox
  locales nsis afl++
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A German locale for the command line's UTF-8 tests and the regional settings.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi

# One Wine prefix, made up front so that test programs never race to create it. It is the
# prefix of a German user: German regional settings (wine-env.sh runs Wine in the de_DE
# locale), the dialog font the program's templates are sized for, text files opened with
# Notepad. The stamp names the recipe: a prefix made by an older one is made again.
prefix_recipe="German prefix 2"
source scripts/wine-env.sh
if [ "$(cat "$WINEPREFIX/.bw-ready" 2>/dev/null)" != "$prefix_recipe" ]; then
  echo "setup: preparing Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$BW_WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
  "$BW_WINESERVER" -w || true
  # This Wine loads its fonts only from the prefix's own Fonts folder. The templates are laid
  # out for the bitmap "MS Sans Serif" at 8 points (6 x 13 dialog base units, as on Windows):
  # Wine's own bitmap font of that name fits them; without it the name falls back to a wider
  # outline font and labels are cut off.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -n /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/sserife.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # Let Wine draw its own window captions: no window manager needed, no close delay.
  "$BW_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  # The German separators, also for a Wine started without the locale.
  "$BW_WINE" reg add 'HKCU\Control Panel\International' /v sDate /d . /f </dev/null >/dev/null 2>&1 || true
  "$BW_WINE" reg add 'HKCU\Control Panel\International' /v sDecimal /d , /f </dev/null >/dev/null 2>&1 || true
  # Text files open with Notepad, as on Windows (Wine knows "txtfile" but not ".txt").
  "$BW_WINE" reg add 'HKCR\.txt' /ve /d txtfile /f </dev/null >/dev/null 2>&1 || true
  "$BW_WINE" reg add 'HKCR\.txt' /v 'Content Type' /d text/plain /f </dev/null >/dev/null 2>&1 || true
  "$BW_WINE" reg add 'HKCR\.txt' /v PerceivedType /d text /f </dev/null >/dev/null 2>&1 || true
  "$BW_WINESERVER" -w || true
  echo "$prefix_recipe" >"$WINEPREFIX/.bw-ready"
fi
echo "setup: ready"
