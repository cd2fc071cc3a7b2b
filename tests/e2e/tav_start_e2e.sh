#!/usr/bin/env bash
# The list program on a real terminal: started in an empty folder it makes the list Contacts
# without asking and shows its title bar and menu line; a terminal too small shows the notice
# until it is enlarged; keys that are no command change nothing; R without the designer says
# so; Q and Y leave with the shell's terminal intact. A list named on the command line that
# does not exist, answered N, ends with the message left readable in the shell.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
esc=$'\033'
work="$(mktemp -d)"
remove_at_end+=("$work")
# The program is copied alone into a folder of its own, so that no designer is beside it.
mkdir "$work/prog" "$work/lists"
cp "$bin/tav" "$work/prog/tav"

run_tav() {  # args...
  start_then_shell "$work/lists" "env LC_ALL=C.UTF-8 TERM=tmux-256color $work/prog/tav $*"
}

menu=" [A]dd Name   [B]rowse   [S]earch   [P]rint   [U]tility   [R]un TEB   [Q]uit"

run_tav
check wait_for "│Zor Form Master  (TAV    V 2.0)" 10
check wait_for "$menu" 5
[ -f "$work/lists/Contacts.Dat" ] || { echo "Contacts.Dat not made" >&2; fail=1; }
[ "$(stat -c %s "$work/lists/Contacts.Dat" 2>/dev/null)" = 2400 ] || { echo "Contacts.Dat not 6 records" >&2; fail=1; }
[ -f "$work/lists/CONTACTS.IDX" ] || { echo "CONTACTS.IDX not made" >&2; fail=1; }
[ "$(tm display-message -p -t e2e '#{alternate_on}')" = 1 ] || { echo "not on the alternate screen" >&2; fail=1; }
# The blue background of a colour terminal.
tm capture-pane -e -p -t e2e | grep -qE "${esc}\[(44|48;5;4)m" || { echo "no blue background" >&2; fail=1; }

tm resize-window -t e2e -x 70 -y 20
check wait_for "Please make the terminal at least 80 x 25" 5
tm resize-window -t e2e -x 80 -y 25
check wait_for "$menu" 5

check unchanged_by x 7 F1
tm send-keys -t e2e r
check wait_for "TEB.Exe not found on this drive/dir." 5
check wait_for "Press any key to return . . " 2
tm send-keys -t e2e Space
check wait_for "$menu" 5
if screen_text | grep -qF "TEB.Exe not found"; then echo "box left on the screen" >&2; fail=1; fi

tm send-keys -t e2e q
check wait_for "Exit to DOS?" 5
check wait_for "Are You Sure?  Press [Y]es or [N]o -►" 2
check unchanged_by Escape
tm send-keys -t e2e n
check wait_for "$menu" 5
tm send-keys -t e2e q
check wait_for "Exit to DOS?" 5
tm send-keys -t e2e y
check shell_intact leave
check status_is 0

# A list named on the command line that is not there, answered N.
run_tav Clients
check wait_for "Clients.Dat doesn't exist.  Create it?  (Y/N)" 10
tm send-keys -t e2e n
check wait_for "back-in-shell" 10
check wait_for "Ending.  Please restart Zor Form Master." 2
label="after N" check status_is 0
[ -e "$work/lists/Clients.Dat" ] && { echo "Clients.Dat made after N" >&2; fail=1; }
exit $fail
