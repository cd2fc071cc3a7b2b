#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 s each):
#   tests/run_fuzzers.sh [seconds]
# The normal ./test run already feeds the same entry points thousands of mutated inputs; this
# is the longer, coverage-guided search. Crashes are left as crash-* files in build/fuzz/<name>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
command -v clang++ >/dev/null || { echo "clang++ is needed (Debian: apt-get install clang)"; exit 2; }
out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -Itests)
# The platform's printer port prints PDFs through the printer emulation and cairo.
pcl=(src/platform/pcl/*.cpp $(pkg-config --cflags --libs cairo fontconfig freetype2))
build() {  # name sources...
  local name="$1"; shift
  echo "building $name"
  clang++ "${flags[@]}" "$@" "${pcl[@]}" -o "$out/$name"
}
build index_fuzzer tests/tav/newbpt/fuzz/index_fuzzer.cpp src/tav/newbpt/*.cpp src/platform/*.cpp
build form_file_fuzzer tests/lib/form/fuzz/form_file_fuzzer.cpp src/lib/form/*.cpp \
  src/lib/screen/*.cpp src/platform/*.cpp
build pcl_fuzzer tests/platform/pcl/fuzz/pcl_fuzzer.cpp
status=0
mkdir -p "$out/pcl_fuzzer.corpus"
cp tests/lib/prtline/golden/* "$out/pcl_fuzzer.corpus/"  # the print files the programs write
for f in index_fuzzer form_file_fuzzer pcl_fuzzer; do
  mkdir -p "$out/$f.corpus"
  echo "running $f for ${seconds}s"
  (cd "$out" && "./$f" -max_total_time="$seconds" -print_final_stats=1 "$f.corpus") || status=1
done
exit $status
