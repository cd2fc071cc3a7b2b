#!/usr/bin/env bash
# The designer on a real terminal: the title and status lines with their box characters, the
# blue form view on a colour terminal (black with NO_COLOR or "/M"), F1 and both help pages,
# Esc back to the form, then q and Y leave with the shell's terminal intact.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
esc=$'\033'

# One start of the designer with the given environment and arguments; after it ends the
# pane's shell prints a line, so that what the terminal was left in can be seen.
run_designer() {  # label, env..., -- args...
  local label="$1"; shift
  local envs=() args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  args=("$@")
  start_then_shell "" "env LC_ALL=C.UTF-8 ${envs[*]} $bin/teb ${args[*]}"
  check wait_for "Press any key to continue. . ." 10
  check wait_for "│Zor Form Design  (TEB    V 2.0)" 2
  tm send-keys -t e2e Enter
  check wait_for "│F1=Help  F2=Save  F3=New Form  F4=Load  F5=Print  F7=Fonts  Alt-U=UnDo  [Q]uit" 5
  check wait_for "│F8=Run TAV  F9=Line (┌)  F10=Shade (░)  Row:1│60 Col:1│80       Form:" 5
  [ "$(tm display-message -p -t e2e '#{alternate_on}')" = 1 ] || { echo "[$label] not on the alternate screen" >&2; fail=1; }
  colours="$(tm capture-pane -e -p -t e2e)"
  # The form view's blue background is ANSI background 44 (or the 256-colour blue).
  if printf '%s' "$colours" | grep -qE "${esc}\[(44|48;5;4)m"; then blue=1; else blue=0; fi
  [ "$blue" = "$want_blue" ] || { echo "[$label] blue background $blue, wanted $want_blue" >&2; fail=1; }
  if [ "$label" = colour ]; then
    # Too small a terminal shows the notice; enlarged again, the designer's screen is back.
    tm resize-window -t e2e -x 70 -y 20
    check wait_for "Please make the terminal at least 80 x 25" 5
    tm resize-window -t e2e -x 80 -y 25
    check wait_for "Row:1│60 Col:1│80" 5
  fi
  tm send-keys -t e2e Down Right F9
  check wait_for "F9=Line (╔)" 5
  check wait_for "Row:2│60 Col:2│80" 5
  tm send-keys -t e2e F1
  check wait_for "Help 1 of 2" 5
  check wait_for "║ ↕ / ◄► / Ctrl-◄/►         = Move 1 line/1 space   (Ctrl-◄/► moves 5 spaces)  ║" 2
  tm send-keys -t e2e Space
  check wait_for "2 of 2 ╗" 5
  check wait_for "Alt-:   1(ô)  2(ö)  3(ò)  4(û)  5(ù)  6(ÿ)  7(Ö)  8(Ü)  9(¢)   0(£)" 2
  tm send-keys -t e2e Escape
  check wait_for "Row:2│60 Col:2│80" 5
  if screen_text | grep -qF "2 of 2"; then echo "[$label] help page left on screen" >&2; fail=1; fi
  tm send-keys -t e2e q
  check wait_for "Exit to DOS?  Are you Sure?" 5
  tm send-keys -t e2e Y
  check shell_intact "$label"
  check status_is 0
}

want_blue=1 run_designer colour TERM=tmux-256color
want_blue=0 run_designer no-color TERM=tmux-256color NO_COLOR=1
want_blue=0 run_designer slash-m TERM=tmux-256color -- /m
exit $fail
