#!/usr/bin/env bash
# The designer's Alt-P on a real terminal: a display kind without graphics gives the message
# box; otherwise the page shows in braille cells with its scales, ZOR_PREVIEW_PNG gets the
# picture, and any key brings the form view back as it was.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"
picture_dir="$(mktemp -d)"
remove_at_end+=("$picture_dir")

start_designer() {  # env...
  start_program env LC_ALL=C.UTF-8 TERM=tmux-256color "$@" "$bin/teb"
  check past_start_pause
}

leave_designer() {
  tm send-keys -t e2e q
  check wait_for "Exit to DOS?  Are you Sure?" 5
  tm send-keys -t e2e y
  wait_dead || { echo "[$label] the designer did not end" >&2; fail=1; }
  check status_is 0
}

label=no-graphics
start_designer ZOR_VIDTYPE=1
before="$(screen_state)"
tm send-keys -t e2e M-p
check wait_for "│ Error. Sorry, this requires graphics. │" 5
check wait_for "│ Must have graphics Adapter & Monitor. │" 2
check wait_for "└─[Press any key to continue. . . ]─────┘░" 2
tm send-keys -t e2e x
check wait_for "Row:1│60 Col:1│80" 5
check screen_back_to "$before" 5
leave_designer

label=braille
start_designer ZOR_VIDTYPE=7 ZOR_GRAPHICS=braille "ZOR_PREVIEW_PNG=$picture_dir/page.png"
before="$(screen_state)"
tm send-keys -t e2e M-p
check wait_for "Col: 1    20      40      60      80     100     120     140     160     180" 5
check wait_for "  25⢸" 2  # the page's left edge in braille beside the row scale
[ -s "$picture_dir/page.png" ] || { echo "[$label] no picture written" >&2; fail=1; }
[ "$(head -c 4 "$picture_dir/page.png" | tail -c 3)" = PNG ] || { echo "[$label] not a PNG" >&2; fail=1; }
# Esc here only ends the preview; the designer does not offer to leave.
tm send-keys -t e2e Escape
check wait_for "Row:1│60 Col:1│80" 5
check screen_back_to "$before" 5
if screen_text | grep -qF "Exit to DOS?"; then echo "[$label] Esc reached the edit loop" >&2; fail=1; fi
leave_designer

# Sixel asked for on a terminal whose device attributes list no sixel (tmux before 3.4):
# braille, with a note on the bottom line instead of a blank screen.
label=sixel-missing
case "$(tmux -V)" in
  "tmux "[12].*|"tmux 3."[0-3]*) sixel_tmux=no ;;
  *) sixel_tmux=maybe ;;
esac
if [ "$sixel_tmux" != no ]; then
  echo "[$label] skipped: this tmux may draw sixel" >&2
else
  start_designer ZOR_VIDTYPE=7 ZOR_GRAPHICS=sixel
  tm send-keys -t e2e M-p
  check wait_for "Col: 1    20      40      60      80     100     120     140     160     180" 5
  check wait_for "This terminal has no sixel graphics (ZOR_GRAPHICS=sixel).  Shown in braille." 2
  tm send-keys -t e2e x
  check wait_for "Row:1│60 Col:1│80" 5
  leave_designer

  # The page preview on the same terminal, the terminal's answer at start deciding: without
  # sixel the note, then the layout, whether or not sixel was asked for.
  for graphics in "" sixel; do
    label="page-without-sixel${graphics:+-$graphics}"
    start_designer ZOR_VIDTYPE=7 ZOR_PREVIEW=page ${graphics:+ZOR_GRAPHICS=$graphics}
    tm send-keys -t e2e M-p
    check wait_for "The page preview needs sixel graphics." 5
    tm send-keys -t e2e x
    check wait_for "Col: 1    20      40      60      80     100     120     140     160     180" 5
    tm send-keys -t e2e x
    check wait_for "Row:1│60 Col:1│80" 5
    leave_designer
  done
fi

exit $fail
