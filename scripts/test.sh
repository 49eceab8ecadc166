#!/usr/bin/env bash
# Sets up, builds every target and runs every test: native, native-asan, win64 under Wine.
# The 32-bit Windows program is built too (it cannot run on these machines). Then it makes the
# packages (scripts/package.sh) and installs, starts and uninstalls the 64-bit one under Wine
# (scripts/test-package.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1

failed=0
log=build/test-logs
mkdir -p "$log"
for preset in native native-asan win64 win32; do
  echo "=== build $preset"
  cmake --preset "$preset" >"$log/configure-$preset.txt" 2>&1 || { cat "$log/configure-$preset.txt"; exit 1; }
  cmake --build --preset "$preset" -j2 >"$log/build-$preset.txt" 2>&1 || { tail -n 80 "$log/build-$preset.txt"; exit 1; }
done
echo "=== package"
scripts/package.sh || exit 1

passed_total=0; failed_total=0
run_ctest() {
  local preset=$1
  echo "=== test $preset"
  ctest --preset "$preset" 2>&1 | tee "$log/ctest-$preset.txt"
  local rc=${PIPESTATUS[0]}
  local line; line=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log/ctest-$preset.txt" | tail -n1)
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed_total=$((failed_total + BASH_REMATCH[1]))
    passed_total=$((passed_total + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
  [ "$rc" -eq 0 ] || failed=1
}
run_ctest native
run_ctest native-asan
source scripts/with-display.sh
run_ctest win64
echo "=== test package"
if scripts/test-package.sh 2>&1 | tee "$log/test-package.txt"; then
  passed_total=$((passed_total + 1))
else
  failed_total=$((failed_total + 1))
  failed=1
fi
bw_stop_display

echo "tests: $passed_total passed, $failed_total failed"
exit $failed
