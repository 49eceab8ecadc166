#!/usr/bin/env bash
# Builds the native preset and runs the benchmarks (Google Benchmark): the three conversions of
# the command line, each in a process of its own beside a plain copy of its input, and the
# pieces of the conversions in-process. Extra arguments go to the benchmark program, e.g.
# --benchmark_filter=TableToDatev.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset native >/dev/null
cmake --build --preset native --target bw_bench -j2
exec build/native/bench/bw_bench --benchmark_counters_tabular=true "$@"
