#!/usr/bin/env bash
# install_test.sh BUILD_DIR
# cmake --install into a staging folder (DESTDIR) puts exactly the programs, their manual
# pages, their completions and the README where a Debian program has them; every manual page
# renders without a groff warning; a prefix that cannot be written fails, naming the path.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "cmake --install failed"; }
expected="usr/bin/tav
usr/bin/teb
usr/bin/zor-pcl2pdf
usr/share/bash-completion/completions/tav
usr/share/bash-completion/completions/teb
usr/share/bash-completion/completions/zor-pcl2pdf
usr/share/doc/zor/README.md
usr/share/man/man1/tav.1
usr/share/man/man1/teb.1
usr/share/man/man1/zor-pcl2pdf.1"
got="$(cd "$work/stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$got" = "$expected" ] || fail "installed files:"$'\n'"$got"
for program in teb tav zor-pcl2pdf; do
  [ -x "$work/stage/usr/bin/$program" ] || fail "$program is not executable"
  page="$work/stage/usr/share/man/man1/$program.1"
  [ -f "$page" ] || continue
  groff -man -ww -Tutf8 "$page" 2>"$work/groff.err" >"$work/page.txt"
  [ ! -s "$work/groff.err" ] || fail "$program.1: groff says $(cat "$work/groff.err")"
  grep -q "^NAME" <(sed 's/.\x08//g' "$work/page.txt") || fail "$program.1 has no NAME section"
done
# The list program's page carries the options of its commands.
groff -man -Tutf8 "$work/stage/usr/share/man/man1/tav.1" 2>/dev/null | sed 's/.\x08//g' >"$work/tav.txt"
grep -q -- "--skip-blank-lines" "$work/tav.txt" || fail "tav.1 lacks the options of --print"

# A prefix under a plain file cannot be made (not even by root): the path is named.
: >"$work/file"
if cmake --install "$build" --prefix "$work/file/usr" >"$work/out" 2>&1; then
  fail "an install under a plain file succeeded"
elif ! grep -qF "$work/file/usr" "$work/out"; then
  fail "the failed install does not name the path: $(cat "$work/out")"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
