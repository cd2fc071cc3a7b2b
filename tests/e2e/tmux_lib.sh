# Helpers for driving a program in a real terminal: a private tmux server at 80 x 25.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
sock="zor-e2e-$$-$RANDOM"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
status_file="$(mktemp)"
start_program() {  # command...; its exit status lands in $status_file
  tm new-session -d -x 80 -y 25 -s e2e "$*; echo \$? > $status_file"
  tm set-option -g remain-on-exit on >/dev/null
}
exit_status() { cat "$status_file"; }
# Starts a command (in folder dir, "" for here) whose end is followed by a shell line
# "back-in-shell", so that what the program left the terminal in can be seen after it.
start_then_shell() {  # dir command...
  local dir="$1"; shift
  tm kill-session -t e2e >/dev/null 2>&1 || true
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
pane_dead() { [ "$(tm display-message -p -t e2e '#{pane_dead}')" = 1 ]; }
wait_dead() {
  local i
  for ((i = 0; i < 200; i++)); do pane_dead && return 0; sleep 0.05; done
  return 1
}
cleanup() { tm kill-server >/dev/null 2>&1 || true; rm -f "$status_file"; }
trap cleanup EXIT
