#!/usr/bin/env bash
# Builds the native preset and runs the conversion benchmarks (Google Benchmark).
# Extra arguments go to the benchmark program, e.g. --benchmark_filter=Decode.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset native >/dev/null
cmake --build --preset native --target bw_bench -j2
exec build/native/bench/bw_bench "$@"
