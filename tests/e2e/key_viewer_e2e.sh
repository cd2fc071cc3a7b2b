#!/usr/bin/env bash
# Real keys through tmux reach the program as DOS key codes, and box characters are drawn.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"

start_program "LC_ALL=C.UTF-8 TERM=tmux-256color $bin/teb --keys"
wait_for "Key viewer" || exit 1
fail=0
send() {  # tmux key, expected text in the log
  tm send-keys -t e2e "$1"
  sleep 0.15
  wait_for "$2" 5 || { echo "key $1 did not show $2" >&2; fail=1; }
}
send M-a "Alt-A         0,30"
send F2 "F2            0,60"
send C-F1 "Ctrl-F1       0,94"
send C-Left "Ctrl-Left     0,115"
send M-F1 "Alt-F1        0,104"
send Escape "Esc           27"
screen_text | grep -qF "╗" || { echo "double frame missing" >&2; fail=1; }
screen_text | grep -qF "┌─┬─┐" || { echo "single box characters missing" >&2; fail=1; }
# A second Esc in a row leaves, and the program ends cleanly.
tm send-keys -t e2e Escape
wait_dead || { echo "program did not end" >&2; fail=1; }
check status_is 0
exit $fail
