#!/usr/bin/env bash
# Tests the packages that scripts/package.sh made: the 64-bit installer is run silently (/S)
# under wine64 in a fresh copy of the project's prefix; the installed program must start and
# show its main dialog, and the uninstaller must leave nothing of it behind. The 32-bit
# packages cannot run on these machines: they are checked for what they hold.
# Needs an X display ($DISPLAY, as scripts/with-display.sh sets it). Prints one line per check
# and "package: N passed, M failed"; exits 1 when a check failed.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh

passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    echo "package: ok    $what"
    passed=$((passed + 1))
  else
    echo "package: FAIL  $what"
    failed=$((failed + 1))
  fi
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release-win64/CMakeCache.txt 2>/dev/null)
packages=build/package
files=(BUCHWANDLER.EXE kartei.dll banner1.txt anleitung.txt buchwandler-cli.exe LIESMICH.txt)

# What the zip archives hold, and that the 32-bit installer is a 32-bit program.
for arch in x64 x86; do
  listing=$(cmake -E tar tf "$packages/BUCHWANDLER-$version-$arch.zip" 2>/dev/null)
  for file in "${files[@]}"; do
    check "$arch zip holds BUCHWANDLER/$file" grep -qx "BUCHWANDLER/$file" <<<"$listing"
  done
done
check "x86 installer is a 32-bit Windows program" \
  sh -c "i686-w64-mingw32-objdump -f '$packages/BUCHWANDLER-$version-x86-setup.exe' | grep -q 'pei-i386'"

# A fresh copy of the project's prefix with a Wine server of its own.
work=$BW_ROOT/build/package-test
rm -rf "$work"
mkdir -p "$work"
cp -a "$WINEPREFIX" "$work/prefix"
export WINEPREFIX=$work/prefix
"$BW_WINESERVER" -p </dev/null >/dev/null 2>&1
program_files="$WINEPREFIX/drive_c/Program Files/BUCHWANDLER"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/BUCHWANDLER"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BUCHWANDLER'
registry_value() { "$BW_WINE" reg query "$uninstall_key" /v "$1" </dev/null 2>/dev/null | tr -d '\r'; }
wait_until() {  # up to 30 s
  for _ in $(seq 150); do "$@" && return 0; sleep 0.2; done
  return 1
}

check "silent install of the x64 installer" "$BW_WINE" "$packages/BUCHWANDLER-$version-x64-setup.exe" /S
for file in "${files[@]}" Deinstallieren.exe; do
  check "installed Program Files/BUCHWANDLER/$file" test -f "$program_files/$file"
done
check "start menu entry for the program" test -f "$start_menu/BUCHWANDLER.lnk"
check "start menu entry for the manual" test -f "$start_menu/Anleitung.lnk"
check "uninstaller listed with version $version" grep -q "DisplayVersion.*REG_SZ.*$version\$" <<<"$(registry_value DisplayVersion)"
check "uninstaller listed with its publisher" grep -q "Publisher.*REG_SZ.*Buchwandler-Projekt" <<<"$(registry_value Publisher)"
check "installed command line names the version" \
  grep -qx "buchwandler $version" <<<"$("$BW_WINE" "C:\\Program Files\\BUCHWANDLER\\buchwandler-cli.exe" --version </dev/null 2>/dev/null | tr -d '\r')"

# The installed program shows its main dialog; closing it ends it.
dialog_shown() { xdotool search --name '^BUCHWANDLER$' >/dev/null 2>&1; }
(cd "$program_files" && exec "$BW_WINE" BUCHWANDLER.EXE </dev/null >/dev/null 2>&1) &
program=$!
check "the installed program shows its main dialog" wait_until dialog_shown
"$BW_WINE" taskkill /IM BUCHWANDLER.EXE </dev/null >/dev/null 2>&1
check "the installed program ends when its dialog is closed" wait_until sh -c "! kill -0 $program 2>/dev/null"
kill "$program" 2>/dev/null

# The uninstaller runs from a copy of itself: wait for its work to be done.
check "silent uninstall" "$BW_WINE" "C:\\Program Files\\BUCHWANDLER\\Deinstallieren.exe" /S
check "program folder removed" wait_until sh -c "! test -e '$program_files'"
check "start menu entries removed" wait_until sh -c "! test -e '$start_menu'"
check "uninstall entry removed" sh -c "! '$BW_WINE' reg query '$uninstall_key' </dev/null"

"$BW_WINESERVER" -k </dev/null >/dev/null 2>&1
rm -rf "$work"
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
