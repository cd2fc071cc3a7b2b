#!/usr/bin/env bash
# Two list programs on one list in real terminals: the second is offered read only, the first
# adds ten names, the second sees all ten at its next command; the list check waits for the
# list while a list program holds it (status 3 after 10 s, or the check once it is free).
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
work="$(mktemp -d)"
status_b="$(mktemp)"
remove_at_end+=("$work" "$status_b")
screen_b() { tm capture-pane -p -t second; }
wait_b() {  # text [seconds]
  local i
  for ((i = 0; i < ${2:-10} * 20; i++)); do
    screen_b | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "timed out waiting in the second program for: $1" >&2
  screen_b >&2
  return 1
}

start_program "cd $work && TERM=tmux-256color $bin/tav"
wait_for "[A]dd Name" || exit 1
tm new-session -d -x 80 -y 25 -s second "cd $work && TERM=tmux-256color $bin/tav; echo \$? > $status_b"
label="offer" check wait_b "This list is in use by another TAV."
label="offer" check wait_b "[R]ead only"
tm send-keys -t second r
label="read only" check wait_b "Read Only"

for i in 1 2 3 4 5 6 7 8 9 10; do
  tm send-keys -t e2e a
  wait_for "Adding/Editing" 5 || { fail=1; break; }
  tm send-keys -t e2e -l "Name$i"
  tm send-keys -t e2e Enter
  tm send-keys -t e2e -l "Last$i"
  tm send-keys -t e2e F2
  sleep 0.3
  tm send-keys -t e2e Escape
  wait_for "[A]dd Name" 5 || { fail=1; break; }
done

# The second program reads the list again at its next command: all ten.
tm send-keys -t second b
label="re-read" check wait_b "of 10"
tm send-keys -t second e
label="edit refused" check wait_b "Read only: another TAV is changing this list."
tm send-keys -t second x q

# The check waits while the first holds the list, and gives up after 10 s with status 3.
start=$(date +%s)
(cd "$work" && "$bin/tav" --check) >/dev/null 2>"$work/err"
rc=$?
took=$(( $(date +%s) - start ))
label="check in use" check [ "$rc" = 3 ]
label="check in use" check [ "$took" -ge 9 ]
label="check in use" check grep -q "Contacts.Dat: the list is in use by another program" "$work/err"

# A check started while the list is held goes on once the first program has ended.
(cd "$work" && "$bin/tav" --check >"$work/out" 2>/dev/null; echo $? >"$work/rc") &
waiter=$!
sleep 1
tm send-keys -t e2e q
wait_for "Exit to DOS" 5 || fail=1
tm send-keys -t e2e y
wait_dead || { echo "the first program did not end" >&2; fail=1; }
wait "$waiter"
label="check after the wait" check [ "$(cat "$work/rc")" = 0 ]
label="check after the wait" check grep -q "10 names" "$work/out"
label="first program" check status_is 0

tm send-keys -t second q
wait_b "Exit to DOS" 5 || fail=1
tm send-keys -t second y
for ((i = 0; i < 100; i++)); do [ -s "$status_b" ] && break; sleep 0.05; done
label="second program" check [ "$(cat "$status_b")" = 0 ]
exit $fail
