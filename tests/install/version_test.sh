#!/usr/bin/env bash
# version_test.sh BIN_DIR SOURCE_DIR VERSION
# Each program's --version is its name, the project's version and, from a git checkout, the
# commit that was built (the sources without .git give no commit: tests/setup checks that).
set -euo pipefail
bin="$1"
version="$3"
if commit="$(git -C "$2" rev-parse --short=7 HEAD 2>/dev/null)"; then
  version="$version (commit $commit)"
fi
failures=0
for program in teb tav zor-pcl2pdf; do
  got="$("$bin/$program" --version)" || { echo "FAIL: $program --version: status $?"; failures=$((failures + 1)); }
  [ "$got" = "$program $version" ] ||
    { echo "FAIL: $program --version said '$got', not '$program $version'"; failures=$((failures + 1)); }
done
echo "$failures failed"
[ "$failures" -eq 0 ]
