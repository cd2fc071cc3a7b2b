#!/usr/bin/env bash
# fresh_machine_test.sh SOURCE_DIR
# ./run on a machine that lacks some dependencies, in a copy of the sources without .git (as
# from a tarball): in a mount namespace of its own, the headers of cairo and CLI11 and the URW
# fonts are hidden under empty folders bound over them, and apt-get is a stand-in (ZOR_APT_GET) that
# records what it is asked for and, when it "installs", takes the binds away again.
#   - without a package manager, the packages to install are listed, status 1, nothing built;
#   - a package manager that fails (no network, no right to install) or installs only part:
#     the packages not installed are named, status 1, nothing built;
#   - one that works is asked for exactly the missing packages, and ./run --version then
#     builds from scratch (Release) and answers "teb 2.0.0"; a second ./run installs nothing.
# Needs root for the mount namespace; otherwise it skips (status 77).
set -euo pipefail
source_dir="$(cd "$1" && pwd)"

if [ -z "${ZOR_SETUP_TEST_NAMESPACE:-}" ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIP: hiding headers needs a mount namespace (unshare -m as root)"
    exit 77
  fi
  exec env ZOR_SETUP_TEST_NAMESPACE=1 unshare -m --propagation private "$0" "$@"
fi
# Every bind below stays inside this namespace; make sure it is one.
if [ "$(readlink /proc/self/ns/mnt)" = "$(readlink /proc/1/ns/mnt)" ]; then
  echo "not in a mount namespace of its own; refusing to hide anything" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/bin" "$work/clone"

# What the test hides, with the package that brings it.
declare -A hidden=(
  [/usr/include/cairo]=libcairo2-dev
  [/usr/include/CLI]=libcli11-dev
  [/usr/share/fonts/opentype/urw-base35]=fonts-urw-base35
)
hide() {
  local path
  for path in "${!hidden[@]}"; do
    umount "$path" 2>/dev/null || true
    mount --bind "$work/empty" "$path"
  done
}
all_packages="$(printf '%s\n' "${hidden[@]}" | sort | tr '\n' ' ')"

# The stand-in: records its arguments; on install, "installs" the packages of
# ZOR_TEST_INSTALLS (paths to unhide), or fails as apt-get does when ZOR_TEST_APT_FAILS is set.
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$ZOR_TEST_APT_LOG"
if [ -n "${ZOR_TEST_APT_FAILS:-}" ]; then
  echo "E: $ZOR_TEST_APT_FAILS" >&2
  exit 100
fi
if [ "$1" = install ]; then
  for path in $ZOR_TEST_INSTALLS; do umount "$path"; done
fi
EOF
chmod +x "$work/bin/apt-get"

# The sources as a tarball would give them: the tracked (and new, not ignored) files, no .git.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
     tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -C "$work/clone" -xf -
else
  tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$work/clone" -xf -
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run_case NAME APT INSTALLS FAILS: ./run --version in the copy with that package manager.
run_case() {
  local name="$1"
  hide
  : >"$work/apt.log"
  set +e
  (cd "$work/clone" && ZOR_APT_GET="$2" ZOR_TEST_APT_LOG="$work/apt.log" ZOR_TEST_INSTALLS="$3" \
     ZOR_TEST_APT_FAILS="$4" ./run --version </dev/null >"$work/out" 2>"$work/err")
  status=$?
  set -e
  echo "--- $name: status $status"
  sed 's/^/  stderr: /' "$work/err" | head -20
}

# The packages of the last install call, sorted, on one line.
asked_for() {
  grep '^install' "$work/apt.log" | tr ' ' '\n' | grep -v -e '^install$' -e '^-' | sort | tr '\n' ' '
}

expect_refused() {  # name, the text stderr must hold
  [ "$status" -eq 1 ] || fail "$1: status $status, not 1"
  grep -qF -- "$2" "$work/err" || fail "$1: stderr does not say \"$2\""
  [ ! -e "$work/clone/build" ] || fail "$1: a build was started"
  [ ! -s "$work/out" ] || fail "$1: printed $(cat "$work/out")"
}

run_case "no package manager" "$work/bin/no-apt-get" "" ""
expect_refused "no package manager" "install these packages: "
for package in "${hidden[@]}"; do
  grep -q "install these packages: .*\b$package\b" "$work/err" || fail "no package manager: $package not listed"
done

for why in "Temporary failure resolving 'deb.debian.org'" \
           "Could not open lock file /var/lib/dpkg/lock-frontend - open (13: Permission denied)"; do
  run_case "apt-get fails: $why" "$work/bin/apt-get" "" "$why"
  expect_refused "apt-get fails" "could not install: "
  [ "$(asked_for)" = "$all_packages" ] || fail "apt-get fails: asked for '$(asked_for)'"
  for package in "${hidden[@]}"; do
    grep -q "could not install: .*\b$package\b" "$work/err" || fail "apt-get fails: $package not named"
  done
done

run_case "apt-get installs only cairo" "$work/bin/apt-get" "/usr/include/cairo" ""
expect_refused "only cairo" "could not install: "
grep -q "could not install: .*libcairo2-dev" "$work/err" && fail "only cairo: cairo named as not installed"
grep -q "could not install: .*libcli11-dev" "$work/err" || fail "only cairo: libcli11-dev not named"

run_case "apt-get works" "$work/bin/apt-get" "${!hidden[*]}" ""
[ "$status" -eq 0 ] || fail "apt-get works: status $status"
[ "$(asked_for)" = "$all_packages" ] || fail "apt-get works: asked for '$(asked_for)', not '$all_packages'"
grep -q "^update" "$work/apt.log" || fail "apt-get works: no update before the install"
grep -qF "setup: installing libcairo2-dev: the PDF printing draws with cairo" "$work/err" ||
  fail "apt-get works: the install of cairo is not explained"
[ "$(cat "$work/out")" = "teb 2.0.0" ] || fail "apt-get works: --version said '$(cat "$work/out")'"
[ -x "$work/clone/build/release/bin/tav" ] || fail "apt-get works: tav was not built"

# All there now: the set-up and the build say nothing and ask for nothing.
: >"$work/apt.log"
(cd "$work/clone" && ZOR_APT_GET="$work/bin/apt-get" ZOR_TEST_APT_LOG="$work/apt.log" \
   ./run tav --version </dev/null >"$work/out" 2>"$work/err") || fail "second run: status $?"
[ ! -s "$work/apt.log" ] || fail "second run: asked apt-get for $(cat "$work/apt.log")"
[ ! -s "$work/err" ] || fail "second run: said $(cat "$work/err")"
[ "$(cat "$work/out")" = "tav 2.0.0" ] || fail "second run: --version said '$(cat "$work/out")'"

echo "$failures failed"
[ "$failures" -eq 0 ]
