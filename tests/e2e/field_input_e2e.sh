#!/usr/bin/env bash
# Typing into a masked field in a real terminal and leaving it with an exit key (Down).
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
result="$(mktemp)"
remove_at_end+=("$result")
start_program "LC_ALL=C.UTF-8 TERM=tmux-256color $bin/e2e_field_input $result"
wait_for "Phone:" || exit 1
fail=0
tm send-keys -t e2e -l "555123"
wait_for "(555) 123-····" 5 || fail=1
tm send-keys -t e2e -l "4567"
wait_for "(555) 123-4567" 5 || fail=1
tm send-keys -t e2e Down
wait_dead || { echo "field did not end on Down" >&2; fail=1; }
grep -qx "value=5551234567 key=2 exit=80" "$result" || { echo "result: $(cat "$result")" >&2; fail=1; }
exit $fail
