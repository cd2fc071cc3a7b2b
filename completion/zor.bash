# bash completion for teb, tav and zor-pcl2pdf (installed under each name for bash-completion).
# The commands, a command's options and an option's values are read from the program's own
# --help when asked for, so they are always those of the program installed.

# The commands of the Usage block: each --word that follows the program's name or a "|".
_zor_commands() {
  local name="${1##*/}"
  "$1" --help 2>/dev/null | sed -n '/^[Uu]sage:/,/^$/p' |
    grep -o -E "(^|[ :])$name --[a-z][a-z-]*|\| --[a-z][a-z-]*" | grep -o -E -- '--[a-z-]+$'
}

# The value an option of the command takes, as its --help spells it: "--mode L|O|T" gives
# L O T, "--format TEXT:{csv,vcard}" csv vcard, "--split DIR" a folder, any other a file;
# nothing (status 1) for an option without a value.
_zor_values() {
  local pattern
  pattern="$("$1" $2 --help 2>/dev/null | sed -n -E "s/^ *(-[a-z],)?$3 ([^ ]+).*/\2/p" | head -n 1)"
  [ -n "$pattern" ] || return 1
  case "$pattern" in
    *'{'*'}'*) pattern="${pattern#*\{}"
               pattern="${pattern%\}*}"
               COMPREPLY=($(compgen -W "${pattern//,/ }" -- "$cur")) ;;
    *'|'*) [[ $pattern == *[!A-Za-z\|]* ]] && { _filedir; return 0; }
           COMPREPLY=($(compgen -W "${pattern//|/ }" -- "$cur")) ;;
    DIR) _filedir -d ;;
    *) _filedir ;;
  esac
  return 0
}

_zor() {
  local cur prev words cword
  _init_completion || return
  local program="${words[0]}" commands command="" i
  commands="$(_zor_commands "$program")"
  for ((i = 1; i < cword; i++)); do
    if [[ $'\n'$commands$'\n' == *$'\n'"${words[i]}"$'\n'* ]]; then
      command="${words[i]}"
      break
    fi
  done
  if [[ -n $command && $prev == --* && $prev != "$command" ]]; then
    _zor_values "$program" "$command" "$prev" && return
  fi
  if [[ $cur == -* ]]; then
    if [[ -n $command ]]; then
      # The option paragraphs below the table name options again: each once.
      COMPREPLY=($(compgen -W "$(_parse_help "$program" "$command --help" | sort -u)" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return
  fi
  _filedir
}
complete -F _zor teb tav zor-pcl2pdf
