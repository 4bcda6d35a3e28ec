# bash completion for qarnctl
_qarnctl() {
  local cur prev word i command="" args=0 skip=""
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  local -a fileopts=()  # the options that choose the file, for reading its keywords
  local commands="get list set delete add insert list-add list-remove apply show check"
  local global="--config --autoexec --drive --codepage --ae --dry-run --json --backup --help --version"
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -n $skip ]]; then
      [[ $skip == file ]] && fileopts+=("$word")
      skip=""
      continue
    fi
    case $word in
      --config | --autoexec | --drive | --codepage) fileopts+=("$word"); skip=file ;;
      --config=* | --autoexec=* | --drive=* | --codepage=* | --ae) fileopts+=("$word") ;;
      --nth | --match | --sep | --page) skip=value ;;
      --before | --after) [[ $command == list-add ]] && skip=value ;;
      --) ;;
      -*) ;;
      *)
        if [[ -z $command ]]; then
          command=$word
        else
          ((args++))
        fi
        ;;
    esac
  done
  case $prev in
    --config | --autoexec)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --drive | --codepage | --nth | --match | --sep | --page)
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    local own=""
    case $command in
      get) own="" ;;
      list) own="--match --keywords" ;;
      set) own="--nth --match --all --existing" ;;
      delete) own="--nth --match --all" ;;
      add) own="--before --after --nth --match" ;;
      list-add) own="--first --before --after --sep --nth --match --all --existing" ;;
      list-remove) own="--sep --nth --match --all" ;;
      show) own="--page" ;;
      check) own="--errors-only" ;;
    esac
    COMPREPLY=($(compgen -W "$global $own" -- "$cur"))
    return
  fi
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    return
  fi
  case $command in
    apply) COMPREPLY=($(compgen -f -- "$cur")) ;;
    get | list | set | delete | add | insert | list-add | list-remove)
      ((args == 0)) || return
      # The keywords of the file the command line names, case ignored;
      # blanks in them escaped.
      local IFS=$'\n' k plain=${cur//\\ / }
      plain=${plain#[\'\"]}
      COMPREPLY=()
      for k in $("${COMP_WORDS[0]}" "${fileopts[@]}" list --keywords 2>/dev/null); do
        [[ ${k^^} == "${plain^^}"* ]] && COMPREPLY+=("$(printf '%q' "$k")")
      done
      ;;
  esac
}
complete -F _qarnctl qarnctl
