#!/usr/bin/env bash
# A terminal made too small shows the notice and gets its screen back when enlarged; SIGTERM
# ends the program at its next wait with the terminal given back (alternate screen left).
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"

start_program "LC_ALL=C.UTF-8 TERM=tmux-256color $bin/tav --keys"
wait_for "Key viewer" || exit 1
fail=0
tm resize-window -t e2e -x 70 -y 20
wait_for "Please make the terminal at least 80 x 25 (it is 70 x 20)" 5 || fail=1
tm resize-window -t e2e -x 80 -y 25
wait_for "Key viewer" 5 || fail=1
[ "$(tm display-message -p -t e2e '#{alternate_on}')" = 1 ] || { echo "not on the alternate screen" >&2; fail=1; }
pkill -TERM -P "$(tm display-message -p -t e2e '#{pane_pid}')"
wait_dead || { echo "program did not end on SIGTERM" >&2; fail=1; }
check status_is 143
[ "$(tm display-message -p -t e2e '#{alternate_on}')" = 0 ] || { echo "terminal not restored" >&2; fail=1; }
exit $fail
