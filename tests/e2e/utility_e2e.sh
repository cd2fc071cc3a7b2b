#!/usr/bin/env bash
# The list program's utilities on a real terminal: U and R re-create the index of a new list
# (the check then finds it sound, the data file as it was); U and F take a mail mask and a
# fifteen-position phone mask typed with "|", keep them in the list's header, and the next
# run shows them; a mask without "|" is refused with its message.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
work="$(mktemp -d)"
remove_at_end+=("$work")
mkdir "$work/prog" "$work/lists"
cp "$bin/tav" "$work/prog/tav"

run_tav() {
  start_then_shell "$work/lists" "env LC_ALL=C.UTF-8 TERM=tmux-256color $work/prog/tav"
}
leave() {
  tm send-keys -t e2e q
  check wait_for "Exit to DOS?" 5
  tm send-keys -t e2e y
  check wait_for "back-in-shell" 10
}

menu=" [A]dd Name   [B]rowse   [S]earch   [P]rint   [U]tility   [R]un TEB   [Q]uit"

run_tav
check wait_for "$menu" 10
before="$(od -v -An -tx1 "$work/lists/Contacts.Dat")"
tm send-keys -t e2e u
check wait_for "Would you like to:" 5
check wait_for "[R]ecreate or Create the Index" 2
tm send-keys -t e2e r
check wait_for "[Re-Create Index] Are You Sure? (Y/N)" 5
tm send-keys -t e2e y Enter
check wait_for "Would you like to:" 10
tm send-keys -t e2e q
check wait_for "$menu" 5

tm send-keys -t e2e u
check wait_for "Would you like to:" 5
tm send-keys -t e2e f
check wait_for "[Customize Mail & Phone Formats]" 5
check wait_for "[F10] = Quit - Nothing Saved" 2
tm send-keys -t e2e C-Home abc Enter Enter
check wait_for "Invalid Format(s):  No '|' found.  Start over, or press [F10] to exit" 5
tm send-keys -t e2e C-Home '|||-|||' Enter C-Home '||||||-||||||-|' Enter
check wait_for "Do You Want to Save These?   Press:  [Y]es or [N]o  -►" 5
tm send-keys -t e2e y
check wait_for "Would you like to:" 5
tm send-keys -t e2e q
check wait_for "$menu" 5
leave
check status_is 0

# The masks in the header (offsets 24-49), the rest of the data file as it was.
masks="$(dd if="$work/lists/Contacts.Dat" bs=1 skip=24 count=26 2>/dev/null | od -v -An -tx1 | tr -d ' \n')"
six="$(printf 'fa%.0s' $(seq 6))"
want="${six}2d${six}2dfafafafa2dfafafa20202020"
[ "$masks" = "$want" ] || { echo "header masks $masks" >&2; fail=1; }
after_rest="$(dd if="$work/lists/Contacts.Dat" bs=1 skip=50 2>/dev/null | od -v -An -tx1)"
before_rest="$(printf '%s' "$before" | tr -d ' \n' | cut -c101-)"
[ "$(printf '%s' "$after_rest" | tr -d ' \n')" = "$before_rest" ] || { echo "data file changed beyond the masks" >&2; fail=1; }
(cd "$work/lists" && "$work/prog/tav" --check >/dev/null) || { echo "the check finds problems" >&2; fail=1; }

# The next run shows the masks it read back.
run_tav
check wait_for "$menu" 10
tm send-keys -t e2e u f
check wait_for "···-···" 5
check wait_for "······-······-·" 2
tm send-keys -t e2e F10
check wait_for "Would you like to:" 5
tm send-keys -t e2e q
check wait_for "$menu" 5
leave
exit $fail
