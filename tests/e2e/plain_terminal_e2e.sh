#!/usr/bin/env bash
# The plain and the monochrome terminal for real: in a locale that is not UTF-8 the designer
# shows its line styles, help page and picker in ASCII that keeps them apart; with NO_COLOR
# the list program's bottom line shows only its new text, not the menu line under it.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
work="$(mktemp -d)"
remove_at_end+=("$work")

label=plain
start_program "cd '$work' && env LC_ALL=C TERM=tmux-256color $bin/teb"
check past_start_pause "|F8=Run TAV  F9=Line (+)  F10=Shade (.)"
tm send-keys -t e2e F9 F10
check wait_for "|F8=Run TAV  F9=Line (#)  F10=Shade (:)" 5
tm send-keys -t e2e F1
check wait_for "H | / <> / Ctrl-</>         = Move 1 line/1 space   (Ctrl-</> moves 5 spaces)  H" 5
check wait_for "H *Box  " 2
tm send-keys -t e2e Escape
check wait_for "Row:1|60 Col:1|80" 5
tm send-keys -t e2e M-j
check wait_for "|  Use Cursor keys to select,  <--+ = Pick,  ESC = cancel  |   o   |" 5
check wait_for "+  -  +  +  #  =  #  #  =  =  #  =  H  +  H  H" 2
if screen_text | grep -q '?'; then echo "[$label] a glyph without a stand-in" >&2; fail=1; fi
tm kill-session -t e2e

label=monochrome
start_program "cd '$work' && env LC_ALL=C.UTF-8 TERM=tmux-256color NO_COLOR=1 $bin/tav"
check wait_for "[A]dd Name   [B]rowse   [S]earch   [P]rint   [U]tility   [R]un TEB   [Q]uit" 10
tm send-keys -t e2e b
check wait_for "No names found." 5
bottom="$(screen_text | tail -n 1)"
case "$bottom" in
  *"Run TEB"*|*"[Q]uit"*) echo "[$label] the menu line shows through: $bottom" >&2; fail=1 ;;
esac
exit $fail
