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
