#!/usr/bin/env bash
# Runs every end-to-end test (tests/e2e/*_e2e.sh) against the programs in the given folder.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
status=0
for t in "$here"/*_e2e.sh; do
  if "$t" "$bin"; then
    echo "PASS $(basename "$t")"
  else
    echo "FAIL $(basename "$t")"
    status=1
  fi
done
exit $status
