#!/usr/bin/env bash
# The designer's view on a real terminal after it scrolled: down, sideways both ways, by the
# page and back. The terminal scrolls what it can and only the new cells are drawn, so what
# the terminal shows after each move is compared, row by row, with the form's text at the
# view's place. Every cell of the form differs from its neighbours, so a row or column drawn
# one off shows.
set -u
bin="$(cd "$1" && pwd)"
. "$(dirname "$0")/tmux_lib.sh"
dir="$(mktemp -d)"
remove_at_end+=("$dir")

# 100 lines of 200 columns: the cell of line r, column c is one of 90 printable characters.
python3 - "$dir/SCROLL.ZRK" <<'EOF'
import sys
chars = [chr(c) for c in range(0x21, 0x7f) if chr(c) not in "&\\"]
with open(sys.argv[1], "w", newline="") as f:
    for r in range(1, 101):
        f.write("".join(chars[(r * 7 + c * 3) % len(chars)] for c in range(1, 201)) + "\r\n")
EOF

# The view rows (screen rows 2..23) as the form holds them from line top, column left.
expected_view() {  # top left
  python3 - "$dir/SCROLL.ZRK" "$1" "$2" <<'EOF'
import sys
lines = open(sys.argv[1], newline="").read().split("\r\n")
top, left = int(sys.argv[2]), int(sys.argv[3])
for r in range(top, top + 22):
    print(lines[r - 1][left - 1:left + 79])
EOF
}

view_is() {  # label top left: the terminal shows the view from line top, column left
  local label="$1" want got
  want="$(expected_view "$2" "$3")"
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    got="$(screen_text | sed -n '2,23p')"
    [ "$got" = "$want" ] && return 0
    sleep 0.2
  done
  echo "[$label] the view is not lines $2.., columns $3..:" >&2
  diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | head -8 >&2
  return 1
}

# One step wrong leaves every later one wrong: stop at the first.
must() { "$@" || { echo "failed: $*" >&2; exit 1; }; }

keys() {  # key count
  local i
  for ((i = 0; i < $2; i++)); do tm send-keys -t e2e "$1"; done
}

start_then_shell "$dir" "env LC_ALL=C.UTF-8 TERM=xterm-256color $bin/teb"
must past_start_pause "F1=Help"
tm send-keys -t e2e F4
must wait_for "Load what file name" 5
tm send-keys -t e2e SCROLL Enter
must wait_for "Row:1│100 Col:1│200" 5
must view_is start 1 1
keys Down 30
must wait_for "Row:31│100" 5
must view_is down 10 1
keys Right 90
must wait_for "Col:91│200" 5
must view_is right 10 12
keys Up 25
must wait_for "Row:6│100" 5
must view_is up 6 12
keys Left 85
must wait_for "Col:6│200" 5
must view_is left 6 6
tm send-keys -t e2e C-Right
tm send-keys -t e2e End
must wait_for "Col:200│200" 5
must view_is end 6 121
keys Left 79
keys C-Left 3
must wait_for "Col:106│200" 5
must view_is word-left 6 106
keys Right 79
tm send-keys -t e2e C-Right
must wait_for "Col:190│200" 5
must view_is word-right 6 111
tm send-keys -t e2e PgDn
must wait_for "Row:28│100" 5
must view_is page-down 28 111
tm send-keys -t e2e PgUp
must wait_for "Row:6│100" 5
must view_is page-up 6 111
tm send-keys -t e2e Escape
exit 0
