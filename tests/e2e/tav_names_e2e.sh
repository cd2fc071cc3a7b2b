#!/usr/bin/env bash
# A name typed in a real terminal is saved to the list, found sound by the list check, and
# shown again by Browse.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
work="$(mktemp -d)"
remove_at_end+=("$work")
start_program "cd $work && LC_ALL=C.UTF-8 TERM=tmux-256color $bin/tav"
wait_for "[A]dd Name" || exit 1
fail=0
tm send-keys -t e2e a
wait_for "Adding/Editing" 5 || fail=1
tm send-keys -t e2e -l "John Q"
tm send-keys -t e2e Enter
tm send-keys -t e2e -l "Smith"
tm send-keys -t e2e Enter
tm send-keys -t e2e F2
sleep 0.5
tm send-keys -t e2e Escape
wait_for "[A]dd Name" 5 || fail=1
tm send-keys -t e2e b
wait_for "Smith" 5 || fail=1
tm send-keys -t e2e q
wait_for "[A]dd Name" 5 || fail=1
tm send-keys -t e2e q
wait_for "Exit to DOS" 5 || fail=1
tm send-keys -t e2e y
wait_dead || { echo "the list program did not end" >&2; fail=1; }
check status_is 0
# The list program holds the list while it runs; the check reads it once it has ended.
(cd "$work" && "$bin/tav" --check) | grep -q "1 names" || { echo "the name is not in the list" >&2; fail=1; }
exit $fail
