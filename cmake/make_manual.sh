#!/usr/bin/env bash
# make_manual.sh PROGRAM OUT.1
# Writes the manual page of PROGRAM from the program's own texts, so that the two cannot
# drift: NAME from the first line of --help ("NAME - what it is"), SYNOPSIS from its Usage
# block, DESCRIPTION from text under no heading, a section for each other heading of --help
# ("Exit statuses:", "Settings ...:"), and
# COMMANDS with the --help of each command the Usage block names (PROGRAM --print --help ...).
# The texts are laid out for an 80-column terminal, so they are kept as they are (no fill).
# help2man's layout does not fit them: it reads only the first usage line and refills the
# aligned columns of the rest into running text.
set -euo pipefail
prog="$1"
out="$2"
name="$(basename "$prog")"
help="$("$prog" --help)"
version="$("$prog" --version)"

title="$(head -n 1 <<<"$help")"
case "$title" in
  "$name - "*) ;;
  *) echo "make_manual.sh: $prog --help does not begin with \"$name - what it is\"" >&2; exit 1 ;;
esac

# Text made safe for roff: backslashes, minus signs (options, not hyphens), a leading dot or
# quote that would read as a request, and letters beyond ASCII as roff's named Unicode
# characters (\[u00DC]), which every output device of groff takes.
roff() {
  sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/" |
    perl -CS -pe 's/([^\x00-\x7F])/sprintf("\\[u%04X]", ord($1))/ge'
}

# The main --help as sections.
sections() {
  tail -n +2 <<<"$help" | roff | awk '
    function flush() { if (open) print ".fi"; open = 0; blanks = 0 }
    function start(heading) { flush(); print ".SH " heading; print ".nf"; open = 1 }
    /^[Uu]sage: / { start("SYNOPSIS"); usage = 1; print substr($0, 8); next }
    /^[^ ].*:$/ { usage = 0; start("\"" toupper(substr($0, 1, length($0) - 1)) "\""); next }
    /^$/ { if (usage) { flush(); usage = 0 } else blanks++; next }
    {
      if (!open) start("DESCRIPTION")
      if (usage) sub(/^       /, "")
      for (; blanks > 0; blanks--) print ""
      print
    }
    END { flush() }'
}

# The commands the Usage block names ("PROGRAM --print FORM ..."), each with --help of its own.
commands() {
  sed -n '/^Usage:/,/^$/p' <<<"$help" | sed -n "s/^\(Usage:\)\? *$name \(--[a-z][a-z-]*\).*/\2/p" |
    grep -v -x -e --help -e --version -e --keys || true
}

{
  echo ".TH ${name^^} 1 \"\" \"$(roff <<<"$version")\" \"User Commands\""
  echo ".SH NAME"
  roff <<<"$title"
  sections
  first=1
  for command in $(commands); do
    text="$("$prog" "$command" --help </dev/null 2>/dev/null)" || continue
    [ "$text" != "$help" ] || continue
    [ "$first" = 1 ] && echo ".SH COMMANDS" && first=0
    echo ".SS \"$(roff <<<"$name $command")\""
    echo ".nf"
    roff <<<"$text"
    echo ".fi"
  done
} >"$out.tmp"
mv "$out.tmp" "$out"
