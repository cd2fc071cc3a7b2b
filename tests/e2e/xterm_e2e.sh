#!/usr/bin/env bash
# Alt keys and the mouse in a real xterm, with xterm's default resources (Alt sent as 8-bit
# meta), on a virtual display: Alt-B draws a box whose corners are set by a click and a drag,
# F2 saves it, and the form file holds the box; after the program ends, the terminal's
# meta-sends-escape mode is what it was before (asked with DECRQM).
set -u
bin="$(cd "$1" && pwd)"
for tool in xterm Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./test installs it)" >&2; exit 1; }
done
work="$(mktemp -d)"
xvfb_pid="" xterm_pid=""
stop_all() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap stop_all EXIT
cd "$work" || exit 1

# Xvfb picks a free display number itself and writes it to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Inside the xterm: the meta mode before, the designer, the meta mode after.
cat >"$work/session.sh" <<EOS
meta_mode() {  # the value of DECRQM's answer for mode 1036 (asked on the terminal itself)
  local answer=""
  stty raw -echo </dev/tty
  printf '\033[?1036\$p' >/dev/tty
  IFS= read -r -s -t 3 -d y answer </dev/tty
  stty sane </dev/tty
  case "\$answer" in
    *'[?1036;'*) answer="\${answer##*;}"; printf '%s\n' "\${answer%\$}" ;;
    *) echo "no answer" ;;
  esac
}
meta_mode > before
LC_ALL=C.UTF-8 "$bin/teb"
echo \$? > status
meta_mode > after
touch finished
sleep 60
EOS
HOME="$work" XENVIRONMENT=/dev/null xterm -geometry 80x25+0+0 -l -lf "$work/xterm.log" \
  -e bash "$work/session.sh" &
xterm_pid=$!

fail=0
shown() {  # text [seconds]: the program wrote it to the terminal
  local i
  for ((i = 0; i < ${2:-10} * 10; i++)); do grep -qaF -- "$1" "$work/xterm.log" 2>/dev/null && return 0; sleep 0.1; done
  echo "timed out waiting for: $1" >&2
  return 1
}
must() { "$@" || { echo "failed: $*" >&2; exit 1; }; }
# Waits until the program has answered the last key or click: the terminal's log has grown and
# then stayed still for 0.3 s (at most 10 s, so a slow machine is waited for, never hung on).
settle() {
  local size last="" still=0 i
  for ((i = 0; i < 100; i++)); do
    sleep 0.1
    size="$(stat -c %s "$work/xterm.log" 2>/dev/null || echo 0)"
    if [ "$size" = "$last" ]; then still=$((still + 1)); else still=0; last="$size"; fi
    [ "$still" -ge 3 ] && [ "$i" -ge 3 ] && return 0
  done
}

wid="$(xdotool search --sync --class xterm | head -n1)"
must [ -n "$wid" ]
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The middle of screen cell (row, column): xterm's inner border is 2 pixels.
cell_x() { echo $((2 + ($1 - 1) * (WIDTH - 4) / 80 + (WIDTH - 4) / 160)); }
cell_y() { echo $((2 + ($1 - 1) * (HEIGHT - 4) / 25 + (HEIGHT - 4) / 50)); }
to_cell() { xdotool mousemove --window "$wid" "$(cell_x "$2")" "$(cell_y "$1")"; sleep 0.2; }
xdotool windowfocus --sync "$wid" 2>/dev/null
to_cell 12 40

must shown "Press any key to continue" 15
xdotool key Return
must shown "F1=Help" 5
settle
# A click moves the cursor to line 4, column 10 (screen row 5); Alt-B starts the box there.
to_cell 5 10
xdotool click 1
settle
xdotool key alt+b
settle
# The other corner: pressed at row 7, column 15, dragged to row 9, column 20.
to_cell 7 15
xdotool mousedown 1
sleep 0.2
to_cell 8 17
to_cell 9 20
xdotool mouseup 1
settle
xdotool key Return
settle
xdotool key F2
settle
xdotool type BOX
xdotool key Return
for _ in $(seq 50); do [ -s BOX.ZRK ] && break; sleep 0.1; done
[ -s BOX.ZRK ] || { echo "F2 saved no form file" >&2; fail=1; }
settle
xdotool key Escape
settle
xdotool key y
for _ in $(seq 100); do [ -e finished ] && break; sleep 0.1; done
[ -e finished ] || { echo "the designer did not end" >&2; exit 1; }

echo "meta mode before: $(cat before), after: $(cat after)"
[ "$(cat status)" = 0 ] || { echo "exit status $(cat status)" >&2; fail=1; }
case "$(cat before)" in
  [0-4]) ;;
  *) echo "xterm did not answer the meta mode question: $(cat before)" >&2; fail=1 ;;
esac
[ "$(cat before)" = "$(cat after)" ] || {
  echo "meta mode $(cat before) before, $(cat after) after" >&2; fail=1; }
# The box: lines 4-8, columns 10-20, single lines (code page 437).
python3 - BOX.ZRK <<'PY' || fail=1
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
want = {4: b"\xda" + b"\xc4" * 9 + b"\xbf", 8: b"\xc0" + b"\xc4" * 9 + b"\xd9"}
for n in (5, 6, 7):
    want[n] = b"\xb3" + b" " * 9 + b"\xb3"
bad = [n for n, w in want.items() if len(lines) < n or lines[n - 1][9:20] != w]
if bad:
    print("the saved box is not at lines 4-8, columns 10-20:", file=sys.stderr)
    for line in lines[:10]:
        print("  ", line[:30], file=sys.stderr)
    sys.exit(1)
PY
exit $fail
