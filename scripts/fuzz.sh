#!/usr/bin/env bash
# Fuzzes the fuzz targets (fuzz/) with AFL++ in its GCC mode (afl-g++ builds the sources as
# they are, Windows-1252 texts included), with AddressSanitizer and UndefinedBehaviorSanitizer,
# one target after the other, each for SECONDS (default 60), starting from its corpus
# (fuzz/corpus/TARGET) and the project's sample files.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      TARGET: decoder import_run table selection numbers batch
#
# Findings go to build/fuzz/findings/TARGET/default/{crashes,hangs}; the script lists them and
# ends with 1 when there are any. An input that crashed is replayed by hand with
# build/fuzz/tests/fuzz_TARGET FILE and, once fixed, kept in fuzz/corpus/TARGET/ so that the
# tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a number: $seconds" >&2; exit 2; }
shift || true
all=(decoder import_run table selection numbers batch)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "fuzz: unknown target $t (${all[*]})" >&2; exit 2; }
done

command -v afl-fuzz >/dev/null || scripts/setup.sh

cmake --preset fuzz >build/fuzz-configure.txt 2>&1 || { cat build/fuzz-configure.txt; exit 1; }
cmake --build --preset fuzz -j2 --target "${targets[@]/#/fuzz_}" >build/fuzz-build.txt 2>&1 ||
  { tail -n 60 build/fuzz-build.txt; exit 1; }

# Sanitizers must abort for AFL++ to see a crash; leaks are the replay's business.
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
export AFL_SKIP_CPUFREQ=1 AFL_NO_AFFINITY=1 AFL_NO_UI=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export AFL_SKIP_CRASHES=1

declare -A samples=([decoder]="samples/kne/ED00001" [table]="samples/buchungen.csv")
found=0
for t in "${targets[@]}"; do
  seeds=build/fuzz/seeds/$t
  findings=build/fuzz/findings/$t
  rm -rf "$seeds" "$findings"
  mkdir -p "$seeds" "$(dirname "$findings")"
  cp fuzz/corpus/"$t"/* "$seeds"/ 2>/dev/null || true
  for s in ${samples[$t]:-}; do cp "$s" "$seeds/sample_$(basename "$s")"; done
  # An empty seed is no seed to AFL++.
  find "$seeds" -type f -empty -delete
  echo "=== fuzz $t for ${seconds} s"
  afl-fuzz -i "$seeds" -o "$findings" -m none -t 2000 -V "$seconds" -- "build/fuzz/tests/fuzz_$t" @@ \
    >"build/fuzz/afl-$t.txt" 2>&1 || { tail -n 30 "build/fuzz/afl-$t.txt"; exit 1; }
  stats=$findings/default/fuzzer_stats
  echo "    $(grep -E '^execs_done' "$stats" | tr -s ' ') ; $(grep -E '^corpus_count' "$stats" | tr -s ' ')"
  for kind in crashes hangs; do
    for f in "$findings"/default/$kind/id:*; do
      [ -e "$f" ] || continue
      echo "    $kind: $f"
      found=1
    done
  done
done
exit $found
