#!/usr/bin/env bash
# A program whose terminal goes away (the tmux server killed) ends within a second in every
# state: the designer's edit loop, a message box and a print to a command that never reads,
# the list program's name screen. A modified form is kept in its recovery file.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
work="$(mktemp -d)"
remove_at_end+=("$work")

# Kills the server under the program and checks it is gone within a second, with the status
# of its signal.
terminal_goes() {  # program
  local pid
  pid="$(program_pid "$1")" || { echo "[$label] $1 not running" >&2; fail=1; return; }
  local helpers; helpers="$(descendants "$pid")"
  tm kill-server
  local took
  took="$(gone_within "$pid" 1000)" && echo "[$label] $1 $took" || {
    echo "[$label] $1 did not end with its terminal" >&2
    ps -o pid,ppid,stat,wchan:20,cmd -p "$pid" >&2
    fail=1
  }
  for p in $helpers; do alive "$p" && kill -KILL "$p"; done  # a print command left running
  local i; for ((i = 0; i < 40; i++)); do [ -s "$status_file" ] && break; sleep 0.05; done
  # 129 when the hang-up came first, 1 when the program read the end of its input first.
  case "$(exit_status)" in
    129|1) ;;
    *) echo "[$label] exit status '$(exit_status)', not 129 or 1" >&2; fail=1 ;;
  esac
  : > "$status_file"
}

designer_with_a_line() {  # env...
  start_kept "$work" "env LC_ALL=C.UTF-8 TERM=tmux-256color $* $bin/teb"
  check past_start_pause
  tm send-keys -t e2e M-h Right Right Enter
  check wait_for "───" 5
}

label=edit-loop
designer_with_a_line
terminal_goes teb
[ -s "$work/.ZRK.recovery" ] || { echo "[$label] no recovery file" >&2; fail=1; }
rm -f "$work/.ZRK.recovery"

label=message-box
designer_with_a_line
tm send-keys -t e2e Escape
check wait_for "Form Wasn't Saved.  Want to do it now?" 5
terminal_goes teb
[ -s "$work/.ZRK.recovery" ] || { echo "[$label] no recovery file" >&2; fail=1; }
rm -f "$work/.ZRK.recovery"

label=printing
designer_with_a_line "ZOR_PRINTER='|trap \"\" HUP; sleep 1000'"
tm send-keys -t e2e F5 Enter
check wait_for "Is your printer ready (LPT1) ?" 5
tm send-keys -t e2e Enter
check wait_for "Printing Line" 5
sleep 0.3
terminal_goes teb
[ -s "$work/.ZRK.recovery" ] || { echo "[$label] no recovery file" >&2; fail=1; }

label=name-screen
start_kept "$work" "env LC_ALL=C.UTF-8 TERM=tmux-256color $bin/tav"
check wait_for "[A]dd Name" 10
tm send-keys -t e2e a
check wait_for "Adding/Editing" 5
terminal_goes tav
exit $fail
