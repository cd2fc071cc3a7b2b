#!/usr/bin/env bash
# ./run's build step with a stand-in cmake: an up-to-date build says nothing, a build with
# work says so once (and on a terminal shows its progress in place), a failed build shows
# its output, and the program runs after a good build.
set -u
. "$(dirname "$0")/tmux_lib.sh"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
remove_at_end+=("$work")
banner="building teb and tav (the first time takes a minute)…"

mkdir -p "$work/tree/build/release/bin" "$work/fake"
# ./run sets the machine up first: ./test has, so the set-up says nothing here.
cp "$repo/run" "$repo/setup" "$work/tree/"
printf '#!/bin/sh\necho "teb ran $*"\n' >"$work/tree/build/release/bin/teb"
chmod +x "$work/tree/build/release/bin/teb"
# The stand-in: FAKE=uptodate, work or fail; "cmake -S" configures (makes the cache).
cat >"$work/fake/cmake" <<'EOF'
#!/bin/sh
if [ "$1" = -S ]; then
  echo "-- The CXX compiler identification is GNU"
  echo "-- Configuring done"
  : >"$4/CMakeCache.txt"
  exit 0
fi
echo "[0/2] Re-checking globbed directories..."
case "$FAKE" in
  uptodate) echo "ninja: no work to do." ;;
  work) for n in 1 2 3; do echo "[$n/3] Building CXX object part$n.o"; sleep "${PAUSE:-0}"; done ;;
  fail) echo "[1/2] Building CXX object part1.o"; echo "part1.cpp:1: error: boom"; exit 1 ;;
esac
EOF
chmod +x "$work/fake/cmake"
runs() {  # mode; stdout and stderr land in $work/out and $work/err
  (cd "$work/tree" && PATH="$work/fake:$PATH" FAKE="$1" ./run teb x >"$work/out" 2>"$work/err")
}

label=first
runs work
check [ "$(cat "$work/err")" = "$banner" ]
check [ "$(cat "$work/out")" = "teb ran x" ]

label=uptodate
runs uptodate
check [ ! -s "$work/err" ]
check [ "$(cat "$work/out")" = "teb ran x" ]

label=work
runs work
check [ "$(cat "$work/err")" = "$banner" ]  # not a terminal: no progress lines

label=fail
runs fail
status=$?
check [ "$status" -eq 1 ]
check grep -qF "part1.cpp:1: error: boom" "$work/err"
check grep -qF "the build failed" "$work/err"
check [ ! -s "$work/out" ]

label=terminal
start_program "cd '$work/tree' && PATH='$work/fake:$PATH' FAKE=work PAUSE=1 ./run teb x"
check wait_for "$banner" 5
check wait_for "[2/3] Building CXX object part2.o" 5
check wait_for "teb ran x" 10
if screen_text | grep -qF "[3/3]"; then echo "[$label] the progress line was left behind" >&2; fail=1; fi
exit $fail
