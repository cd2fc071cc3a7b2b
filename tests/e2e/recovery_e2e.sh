#!/usr/bin/env bash
# The designer keeps a modified form when it ends unasked: after SIGHUP and after the trap's
# [Q]uit the recovery file is there; the next start offers it and [R]ecover brings the form
# back; a form left as asked keeps nothing.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
work="$(mktemp -d)"
remove_at_end+=("$work")

draw_a_line() {  # a line of ten cells on the form's first line
  check past_start_pause
  tm send-keys -t e2e M-h Right Right Right Right Right Right Right Right Right Enter
  check wait_for "──────────" 5
}

# The designer ended with its terminal intact and that exit status, keeping the form.
ended_keeping() {  # status
  check shell_intact "$label"
  check status_is "$1"
  head -c 8 "$work/.ZRK.recovery" 2>/dev/null | grep -q "Zor Form" || { echo "[$label] no recovery file" >&2; fail=1; }
}

# A form drawn, then the signal: the designer is gone within a second.
draw_then_signal() {  # signal
  local pid
  rm -f "$work/.ZRK.recovery"
  start_then_shell "$work" "ulimit -c 0; env LC_ALL=C.UTF-8 TERM=tmux-256color $bin/teb"
  draw_a_line
  pid="$(program_pid teb)"
  kill "-$1" "$pid"
  check gone_within "$pid" 1000 >/dev/null
}

label=sighup
draw_then_signal HUP
ended_keeping 129

# A crash signal: no unwinding; the signal handler writes the form as it was after the last
# command.
label=crash
draw_then_signal SEGV
ended_keeping 139

label=recover
start_then_shell "$work" "env LC_ALL=C.UTF-8 TERM=tmux-256color $bin/teb"
check past_start_pause "A form was not saved when the program"
check wait_for "last ended: (no name)." 2
check wait_for "[R]ecover or [D]elete?  -->" 2
tm send-keys -t e2e r
check wait_for "Row:1│60 Col:1│80" 5
screen_text | sed -n 2p | grep -q "^──────────" || { echo "[$label] the line is not back" >&2; screen_text >&2; fail=1; }
[ ! -e "$work/.ZRK.recovery" ] || { echo "[$label] recovery file left after R" >&2; fail=1; }
tm send-keys -t e2e q
check wait_for "Form Wasn't Saved.  Want to do it now?" 5
tm send-keys -t e2e n
check wait_for "Exit to DOS?  Are you Sure?" 5
tm send-keys -t e2e y
check shell_intact "$label"
check status_is 0
[ ! -e "$work/.ZRK.recovery" ] || { echo "[$label] a form left as asked was kept" >&2; fail=1; }

label=trap-quit
rm -f "$work/.ZRK.recovery"
start_then_shell "$work" "env LC_ALL=C.UTF-8 TERM=tmux-256color ZOR_PRINTER=$work/no/such/dir/lpt $bin/teb"
draw_a_line
tm send-keys -t e2e F5 Enter
check wait_for "Is your printer ready (LPT1) ?" 5
tm send-keys -t e2e d
check wait_for "Error: 68 (Printer/Disk).  Check it out.  Press: [C]ontinue or [Q]uit TEB" 5
tm send-keys -t e2e q
check wait_for "Error 68.  Can't continue.  Press any key to Exit to DOS" 5
tm send-keys -t e2e Enter
ended_keeping 1
exit $fail
