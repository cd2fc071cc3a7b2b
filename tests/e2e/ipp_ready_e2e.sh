#!/usr/bin/env bash
# The designer printing to an IPP printer on a real terminal: with the printer's tray empty
# F5's ready check shows the printer-error box with the printer's words ("out of paper");
# with paper the form prints as one job; and Esc while a job prints cancels it on the printer.
set -u
bin="$1"
. "$(dirname "$0")/tmux_lib.sh"

work="$(mktemp -d)"
remove_at_end+=("$work")

# The printer (e2e_ipp_printer) as a coprocess: its address first, then one answer a command.
start_printer() {  # folder [hold]
  mkdir -p "$1"
  coproc PRINTER { exec "$bin/e2e_ipp_printer" "$@"; }
  read -r -t 20 uri <&"${PRINTER[0]}" || { echo "the test printer did not start" >&2; exit 1; }
}
ask_printer() {  # command: prints the answer
  local answer
  echo "$1" >&"${PRINTER[1]}"
  read -r -t 10 answer <&"${PRINTER[0]}"
  printf '%s' "$answer"
}
stop_printer() {
  exec {PRINTER[1]}>&-
  wait "$PRINTER_PID" 2>/dev/null
}

start_designer() {
  start_then_shell "$work" "env TERM=tmux-256color ZOR_PRINTER=$uri $bin/teb"
  check past_start_pause
  tm send-keys -t e2e H e l l o
}

label=empty-tray
start_printer "$work/one"
ask_printer empty >/dev/null
start_designer
tm send-keys -t e2e F5
check wait_for "Print on LaserJet or Other printer?" 5
tm send-keys -t e2e Enter
check wait_for "Is your printer ready (LPT1) ?" 5
tm send-keys -t e2e Enter
check wait_for "Printer error [LPT1]" 10
check wait_for "out of paper" 2
check wait_for "LPT1 = ipp://localhost:" 2
ask_printer fill >/dev/null
tm send-keys -t e2e Enter
for ((i = 0; i < 100; i++)); do [ "$(ask_printer count)" = 1 ] && break; sleep 0.1; done
check [ "$(ask_printer count)" = 1 ]
end_session
stop_printer

label=esc-cancels
start_printer "$work/two" hold
start_designer
tm send-keys -t e2e F5
check wait_for "Print on LaserJet or Other printer?" 5
tm send-keys -t e2e Enter
check wait_for "Is your printer ready (LPT1) ?" 5
tm send-keys -t e2e D
check wait_for "job 1 on office-laser: printing" 20
tm send-keys -t e2e Escape
check wait_for "job 1 on office-laser: canceling" 10
ask_printer release >/dev/null
for ((i = 0; i < 50; i++)); do [ "$(ask_printer 'state 1')" = canceled ] && break; sleep 0.1; done
check [ "$(ask_printer 'state 1')" = canceled ]
end_session
stop_printer
exit $fail
