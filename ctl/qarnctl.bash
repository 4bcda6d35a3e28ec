# bash completion for qarnctl
_qarnctl() {
  local cur prev word i command=""
  _init_completion 2>/dev/null || {
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
  }
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      get | set | delete | insert | show | check)
        command=$word
        break
        ;;
    esac
  done
  if [[ -n $command ]]; then
    local own="--help"
    [[ $command == check ]] && own="--errors-only --help"
    [[ $cur == -* ]] && COMPREPLY=($(compgen -W "$own" -- "$cur"))
    return
  fi
  case $prev in
    --config | --autoexec)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --drive | --codepage)
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--config --autoexec --drive --codepage --ae --dry-run --json --help --version" -- "$cur"))
  else
    COMPREPLY=($(compgen -W "get set delete insert show check" -- "$cur"))
  fi
}
complete -F _qarnctl qarnctl
