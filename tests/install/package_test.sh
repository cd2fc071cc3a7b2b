#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION
# cpack -G DEB makes zor_VERSION_<arch>.deb of the build: its Depends name the libraries the
# programs link (found by dpkg-shlibdeps), the font the PDF printing opens and libcups, which
# the programs open when they first print to an IPP printer, and it holds the installed files.
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/log" 2>&1 ||
  { cat "$work/log"; echo "FAIL: cpack failed"; exit 1; }
deb="$work/zor_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work"; echo "FAIL: no $deb"; exit 1; }

dpkg-deb -f "$deb" Package Version Depends >"$work/fields"
cat "$work/fields"
grep -qx "Package: zor" "$work/fields" || fail "package name"
grep -qx "Version: $version" "$work/fields" || fail "version"
depends="$(sed -n 's/^Depends: //p' "$work/fields" | tr ',' '\n' | sed 's/^ *//; s/ .*//')"
for package in libc6 libstdc++6 libcairo2 libfontconfig1 libncursesw6 libcsv3 fonts-urw-base35 libcups2; do
  grep -qx "$package" <<<"$depends" || fail "Depends lacks $package"
done
# The libraries the sync opens at run time: no program links them, so Depends names them.
for package in libcurl4 libxml2; do
  grep -qx "$package" <<<"$depends" || fail "Depends lacks $package"
done

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for file in ./usr/bin/teb ./usr/bin/tav ./usr/bin/zor-pcl2pdf ./usr/share/man/man1/tav.1 \
            ./usr/share/bash-completion/completions/tav ./usr/share/doc/zor/README.md; do
  grep -qx -- "$file" <<<"$contents" || fail "the package lacks $file"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
