#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (tests/fuzz/CMakeLists.txt: every
# tests/**/fuzz/*_fuzzer.cpp) and runs each for a while, one after the other:
#   tests/run_fuzzers.sh [seconds] [name...]      (default 60 s each, every fuzzer)
# Each starts from its seeds in tests/fuzz_seeds/<name without _fuzzer> and keeps what it
# learns in build/fuzz/<name>.corpus; its log is build/fuzz/<name>.log, and an input that
# crashes, breaks a rule, needs more than 2 GB or more than 10 s is left as
# build/fuzz/<name>-crash-* (or -oom-*, -timeout-*). The normal ./test run already feeds the
# same entry points their seeds and thousands of mutations; this is the longer,
# coverage-guided search. Exit status: 0 when every fuzzer ran clean, 1 otherwise, 2 when
# clang is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
command -v clang++ >/dev/null || { echo "clang++ is needed (Debian: apt-get install clang)" >&2; exit 2; }
out=build/fuzz
# What fontconfig and cairo keep by design is no leak of ours (as in ./test).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S tests/fuzz -B "$out" "${gen[@]}" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j "${FUZZ_JOBS:-8}" >/dev/null

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in tests/*/fuzz/*_fuzzer.cpp tests/*/*/fuzz/*_fuzzer.cpp; do
    [ -e "$source" ] && names+=("$(basename "$source" .cpp)")
  done
fi
status=0
for f in "${names[@]}"; do
  seeds="tests/fuzz_seeds/${f%_fuzzer}"
  # Room for what each input is: whole lists, forms and files; short scripts and streams.
  case "$f" in
    list_check_fuzzer) max_len=32768 ;;
    data_file_fuzzer|form_file_fuzzer|pcl_fuzzer) max_len=16384 ;;
    index_fuzzer|code_file_fuzzer) max_len=8192 ;;
    pick_file_fuzzer) max_len=4096 ;;
    *) max_len=2048 ;;
  esac
  mkdir -p "$out/$f.corpus"
  echo "running $f for ${seconds}s (log: $out/$f.log)"
  if ! "$out/$f" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -max_len="$max_len" -artifact_prefix="$out/$f-" "$out/$f.corpus" "$seeds" >"$out/$f.log" 2>&1; then
    echo "$f: FAILED, see $out/$f.log" >&2
    status=1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$out/$f.log" | tail -1 || true
done
exit $status
