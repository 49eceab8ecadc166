#!/usr/bin/env bash
# Builds the Windows program for 64-bit (x64) and 32-bit (x86) Windows from release builds of
# the product alone (no tests) and packs each into build/package/:
#   BUCHWANDLER-VERSION-ARCH.zip        the folder BUCHWANDLER with the program's files
#   BUCHWANDLER-VERSION-ARCH-setup.exe  an installer (NSIS); /S installs without questions
# VERSION is the project's version from CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh >/dev/null

out=$root/build/package
rm -rf "$out"
mkdir -p "$out"
for arch in x64 x86; do
  case $arch in x64) preset=release-win64 ;; x86) preset=release-win32 ;; esac
  echo "package: building $preset"
  cmake --preset "$preset" >/dev/null
  build=$root/build/$preset
  cmake --build --preset "$preset" -j2 >"$out/build-$preset.txt" 2>&1 || { tail -n 60 "$out/build-$preset.txt"; exit 1; }
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  stage=$out/$arch/BUCHWANDLER
  mkdir -p "$stage"
  for file in BUCHWANDLER.EXE kartei.dll banner1.txt anleitung.txt buchwandler-cli.exe; do
    cp "$build/$file" "$stage/"
  done
  cp package/LIESMICH.txt "$stage/"
  name=BUCHWANDLER-$version-$arch
  (cd "$out/$arch" && cmake -E tar cf "$out/$name.zip" --format=zip BUCHWANDLER)
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DARCH="$arch" -DSTAGE="$stage" \
    -DOUTFILE="$out/$name-setup.exe" package/buchwandler.nsi
  echo "package: build/package/$name.zip, build/package/$name-setup.exe"
done
