# SPDX-License-Identifier: GPL-2.0-or-later
# bash completion for tarnwick-cli: its commands, each command's options and
# the profile numbers. The options and numbers are asked of the program
# itself (COMMAND --help, profiles), so the completion cannot fall behind it.

_tarnwick_cli()
{
    local program=$1 cur=${COMP_WORDS[COMP_CWORD]} prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W 'profiles list convert --help --version' -- "$cur")
        return
    fi
    local command=${COMP_WORDS[1]}
    local help
    help=$("$program" "$command" --help 2>/dev/null) || return

    # The options are the lines of the help that start with one; an option
    # shown with a value in capitals takes one.
    if [[ $prev == --* ]] && grep -qE -- "^ *(-[a-zA-Z], )?$prev [A-Z]" <<<"$help"; then
        case $prev in
            --profile)
                mapfile -t COMPREPLY < <(compgen -W "$("$program" profiles 2>/dev/null | cut -f1)" -- "$cur") ;;
            --output)
                mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
        esac
        return
    fi
    if [[ $cur == -* ]]; then
        local options
        options=$(sed -nE 's/^ *(-[a-zA-Z], )?(--[a-z][a-z-]*).*/\2/p' <<<"$help")
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _tarnwick_cli tarnwick-cli
