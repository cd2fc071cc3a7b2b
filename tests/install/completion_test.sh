#!/usr/bin/env bash
# completion_test.sh BIN_DIR COMPLETION_FILE
# The bash completion, loaded as bash-completion loads it, offers the programs' commands, a
# command's options after the command, an option's values after the option, and files where
# a file goes.
set -uo pipefail
bin="$(cd "$1" && pwd)"
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "FAIL: no bash-completion"; exit 1; }
# shellcheck disable=SC1090
source "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
PATH="$bin:$PATH"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" && mkdir forms && : >INVOICE.ZRK

# complete WORD...: COMPREPLY for the command line WORD... with the cursor on the last word.
complete_line() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _zor
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' '
}

failures=0
# command line | what the completion must offer, all of it and nothing else
while IFS='|' read -r line want; do
  [ -n "$line" ] || continue
  read -ra words <<<"$line"
  [[ $line == *' ' ]] && words+=("")
  got="$(complete_line "${words[@]}")"
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' offers '$got', not '$want'"
    failures=$((failures + 1))
  fi
done <<'EOF_CASES'
tav --|--check --export --help --import --keys --print --printer --sync --version 
tav --pri|--print --printer 
tav --print --|--dry-run --help --labels --landscape --lines --margin --mode --range --skip-blank-lines --split --start-at --to --where 
tav --print INVOICE Contacts --sk|--skip-blank-lines 
tav --print INVOICE --mode |L O T 
tav --print INVOICE --split |forms 
tav --import names.csv --|--dry-run --duplicates --format --help --key-from --map --masks 
tav --export - --|--format --help --order --range --where 
tav --export names.csv --order |company key last zip 
tav --export names.csv --format v|vcard 
tav --check --|--help 
tav --sync --|--ca-file --dry-run --help --prefer --user 
tav --sync --prefer |list server 
tav IN|INVOICE.ZRK 
teb --|--help --keys --print --printer --version 
teb --print --|--help --landscape --mode --to 
zor-pcl2pdf --|--help --version 
EOF_CASES

echo "$failures failed"
[ "$failures" -eq 0 ]
