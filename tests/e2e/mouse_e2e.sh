#!/usr/bin/env bash
# The mouse in a real terminal: SGR reports (as xterm sends them) typed into tmux reach the
# programs as clicks, drags and the wheel; the programs switch the terminal's mouse mode on
# and off again; with ZOR_MOUSE=off no mouse mode is sent and a report changes nothing.
set -u
bin="$(cd "$1" && pwd)"
. "$(dirname "$0")/tmux_lib.sh"
work="$(mktemp -d)"
remove_at_end+=("$work")
fail=0
click() { tm send-keys -t e2e -l $'\e[<0;'"$2;$1M"$'\e[<0;'"$2;$1m"; sleep 0.2; }  # row col
mouse_mode() { tm display-message -p -t e2e '#{mouse_button_flag}#{mouse_sgr_flag}'; }

label=designer
start_program "cd $work && LC_ALL=C.UTF-8 TERM=tmux-256color $bin/teb"
past_start_pause || exit 1
check [ "$(mouse_mode)" = 11 ]
click 5 10
check wait_for "Row:4│60 Col:10│80" 5
tm send-keys -t e2e -l $'\e[<65;10;5M'  # the wheel down: three lines
check wait_for "Row:7│60 Col:10│80" 5
tm send-keys -t e2e -l $'\e[<64;10;5M'
check wait_for "Row:4│60 Col:10│80" 5
tm send-keys -t e2e M-b
tm send-keys -t e2e -l $'\e[<0;12;6M\e[<32;16;7M\e[<32;20;9M\e[<0;20;9m'
check wait_for "Bot:8 Col:20" 5
tm send-keys -t e2e Enter
check wait_for "         ┌─────────┐" 5
check wait_for "         └─────────┘" 5
click 24 3  # F1=Help
check wait_for "Help 1 of 2" 5
tm send-keys -t e2e Escape
check wait_for "Row:4│60 Col:10│80" 5
tm send-keys -t e2e Escape
check wait_for "Form Wasn't Saved" 5
tm send-keys -t e2e n
check wait_for "Exit to DOS?" 5
tm send-keys -t e2e y
check wait_dead
check status_is 0
check [ "$(mouse_mode)" = 00 ]

label="list program"
start_program "cd $work && LC_ALL=C.UTF-8 TERM=tmux-256color $bin/tav"
check wait_for "[A]dd Name" 10
click 25 8  # the menu's "[A]dd Name"
check wait_for "Adding/Editing" 5
tm send-keys -t e2e Escape
check wait_for "[A]dd Name" 5
click 25 76  # "[Q]uit", then the question's "[Y]es"
check wait_for "Exit to DOS?" 5
row="$(screen_text | grep -n "Press \[Y\]es" | cut -d: -f1)"
col="$(screen_text | grep "Press \[Y\]es" | awk '{ print index($0, "[Y]es") }')"
check [ -n "$row" ]
[ -n "$row" ] && click "$row" "$((col + 1))"
check wait_dead
check status_is 0

label="ZOR_MOUSE=off"
start_program "cd $work && ZOR_MOUSE=off LC_ALL=C.UTF-8 TERM=tmux-256color $bin/teb"
past_start_pause || exit 1
check [ "$(mouse_mode)" = 00 ]
before="$(screen_text)"
click 5 10
tm send-keys -t e2e -l $'\e[<65;10;5M'
click 24 3
sleep 0.5
check [ "$(screen_text)" = "$before" ]
tm send-keys -t e2e Escape
check wait_for "Exit to DOS?" 5
tm send-keys -t e2e y
check wait_dead
check status_is 0
exit $fail
