# Helpers for driving a program in a real terminal: a private tmux server at 80 x 25.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
sock="zor-e2e-$$-$RANDOM"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
status_file="$(mktemp)"
alive() { [ -e "/proc/$1" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
descendants() { local p; for p in $(pgrep -P "$1"); do echo "$p"; descendants "$p"; done; }
# The programs (teb, tav, the drivers) running under the tmux server.
programs_running() {
  local server p
  server="$(tm display-message -p '#{pid}' 2>/dev/null)" || return 0
  for p in $(descendants "$server"); do
    case "$(cat "/proc/$p/comm" 2>/dev/null)" in teb|tav|e2e_*) echo "$p" ;; esac
  done
}
# Ends the session (or with "server" the whole tmux server): every program under it must end
# with its terminal within two seconds. One that does not is named, killed, and fails the test.
end_session() {  # [server]
  local kids left p i
  kids="$(programs_running)"
  if [ "${1:-}" = server ]; then tm kill-server >/dev/null 2>&1; else tm kill-session -t e2e >/dev/null 2>&1; fi
  for ((i = 0; i < 40; i++)); do
    left=""
    for p in $kids; do alive "$p" && left="$left $p"; done
    [ -z "$left" ] && return 0
    sleep 0.05
  done
  echo "still running after its terminal went away:" >&2
  ps -o pid,stat,etime,cmd -p "$(echo $left | tr ' ' ,)" >&2
  kill -KILL $left 2>/dev/null
  fail=1
  return 1
}
start_program() {  # command...; its exit status lands in $status_file
  end_session
  tm new-session -d -x 80 -y 25 -s e2e "$*; echo \$? > $status_file"
  tm set-option -g remain-on-exit on >/dev/null
}
exit_status() { cat "$status_file"; }
# Starts a command (in folder dir, "" for here) whose end is followed by a shell line
# "back-in-shell", so that what the program left the terminal in can be seen after it.
start_then_shell() {  # dir command...
  local dir="$1"; shift
  end_session
  tm new-session -d -x 80 -y 25 -s e2e ${dir:+-c "$dir"} \
    "$*; echo \$? > $status_file; printf 'back-in-shell\n'; sleep 60"
}
# After start_then_shell: the program ended and left the terminal as it found it (alternate
# screen off, cursor shown, no attributes on the shell's next line). Prints what is wrong.
shell_intact() {  # label
  local label="$1" ok=0 line
  wait_for "back-in-shell" 10 || return 1
  [ "$(tm display-message -p -t e2e '#{alternate_on}')" = 0 ] || { echo "[$label] alternate screen still on" >&2; ok=1; }
  [ "$(tm display-message -p -t e2e '#{cursor_flag}')" = 1 ] || { echo "[$label] cursor left hidden" >&2; ok=1; }
  line="$(tm capture-pane -e -p -t e2e | grep -F back-in-shell)"
  case "$line" in
    *$'\033'*) echo "[$label] attributes left on the shell's line" >&2; ok=1 ;;
  esac
  return $ok
}
# Runs a check; on failure names it and marks the test failed (fail=1), and goes on.
fail=0
check() { "$@" || { echo "${label:+[$label] }failed: $*" >&2; fail=1; }; }
screen_text() { tm capture-pane -p -t e2e; }
wait_for() {  # text [seconds]
  local want="$1" limit="${2:-10}" i
  for ((i = 0; i < limit * 20; i++)); do
    if screen_text | grep -qF -- "$want"; then return 0; fi
    sleep 0.05
  done
  echo "timed out waiting for: $want" >&2
  screen_text >&2
  return 1
}
# Past the designer's start-up pause: Enter, then the screen after it shows text (by default
# the status line of a new form).
past_start_pause() {  # [text]
  wait_for "Press any key to continue. . ." 10 || return 1
  tm send-keys -t e2e Enter
  wait_for "${1:-Row:1│60 Col:1│80}" 5
}
# The program ended with this exit status; if not, says which it was.
status_is() {  # status
  [ "$(exit_status)" = "$1" ] && return 0
  echo "${label:+[$label] }exit status '$(exit_status)', not $1" >&2
  return 1
}
# The whole screen and the cursor's place, as one text.
screen_state() { screen_text; tm display-message -p -t e2e 'cursor #{cursor_x},#{cursor_y}'; }
# The screen once it has stopped changing: two captures alike, a tenth of a second apart.
settled_state() {
  local now last="" i
  for ((i = 0; i < 30; i++)); do
    sleep 0.1
    now="$(screen_state)"
    [ "$i" -ge 2 ] && [ "$now" = "$last" ] && break
    last="$now"
  done
  printf '%s\n' "$now"
}
# Sends keys that must change nothing, and compares the settled screen with the one before.
unchanged_by() {  # tmux keys...
  local before after
  before="$(screen_state)"
  tm send-keys -t e2e "$@"
  after="$(settled_state)"
  [ "$after" = "$before" ] && return 0
  echo "the screen changed after: $*" >&2
  diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | head -12 >&2
  return 1
}
# Waits for the screen (and cursor) to be a captured one again.
screen_back_to() {  # state [seconds]
  local want="$1" limit="${2:-5}" i
  for ((i = 0; i < limit * 20; i++)); do
    [ "$(screen_state)" = "$want" ] && return 0
    sleep 0.05
  done
  echo "the screen is not the one before:" >&2
  diff <(printf '%s\n' "$want") <(screen_state) | head -12 >&2
  return 1
}
pane_dead() { [ "$(tm display-message -p -t e2e '#{pane_dead}')" = 1 ]; }
wait_dead() {
  local i
  for ((i = 0; i < 200; i++)); do pane_dead && return 0; sleep 0.05; done
  return 1
}
# Starts a program (in folder dir) as the shell of a terminal window runs it: a hang-up of the
# terminal reaches the program as SIGHUP, and its exit status is recorded even when the
# terminal goes away. $bin must hold e2e_hangup_relay.
start_kept() {  # dir command...
  local dir="$1"; shift
  end_session
  tm new-session -d -x 80 -y 25 -s e2e ${dir:+-c "$dir"} "exec $bin/e2e_hangup_relay $status_file $*"
  tm set-option -g remain-on-exit on >/dev/null
}
# The pid of the named program running under the tmux server (the newest one).
program_pid() {  # name
  local server p
  server="$(tm display-message -p '#{pid}' 2>/dev/null)" || return 1
  for p in $(descendants "$server" | sort -rn); do
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = "$1" ] && { echo "$p"; return 0; }
  done
  return 1
}
# Waits up to ms milliseconds for a process to end; prints how long it took.
gone_within() {  # pid ms
  local pid="$1" limit="$2" start now
  start=$(date +%s%N)
  while alive "$pid"; do
    now=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ "$now" -gt "$limit" ]; then echo "pid $pid still running after ${limit} ms" >&2; return 1; fi
    sleep 0.01
  done
  echo "ended after $(( ($(date +%s%N) - start) / 1000000 )) ms"
}
# At the end of every test the tmux server goes, and every program under it must end with it.
remove_at_end=()  # folders a test made, removed at its end
cleanup() {
  local rc=$?
  end_session server || rc=1
  rm -f "$status_file"
  [ ${#remove_at_end[@]} -gt 0 ] && rm -rf "${remove_at_end[@]}"
  exit $rc
}
trap cleanup EXIT
