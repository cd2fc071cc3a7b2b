#!/usr/bin/env bash
# version_test.sh BIN_DIR SOURCE_DIR VERSION
# Each program's --version is its name, the project's version and, from a git checkout, the
# commit that was built: HEAD or, when commits came after the build, one HEAD descends from
# (the sources without .git give no commit: tests/setup checks that).
set -euo pipefail
bin="$1"
source_dir="$2"
version="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
checkout=0
git -C "$source_dir" rev-parse HEAD >/dev/null 2>&1 && checkout=1
for program in teb tav zor-pcl2pdf; do
  got="$("$bin/$program" --version)" || fail "$program --version: status $?"
  if [ "$checkout" = 0 ]; then
    [ "$got" = "$program $version" ] || fail "$program --version said '$got', not '$program $version'"
    continue
  fi
  commit="$(sed -n -E "s/^$program ${version//./\\.} \(commit ([0-9a-f]{7})\)\$/\1/p" <<<"$got")"
  if [ -z "$commit" ]; then
    fail "$program --version said '$got', not '$program $version (commit abc1234)'"
  elif ! git -C "$source_dir" merge-base --is-ancestor "$commit" HEAD 2>/dev/null; then
    fail "$program --version names $commit, which is not HEAD nor before it"
  fi
done
echo "$failures failed"
[ "$failures" -eq 0 ]
