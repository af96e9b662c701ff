# bash completion for veltrin-data: its modes, each mode's options, the
# values of the options that take words, and the kind of file each place
# takes (pictures, data texts, fonts).

_veltrin_data_files()
{
    # Files whose names end in one of the extensions given (any case), and
    # folders to go into.
    local IFS=$'\n' pattern="$1" cur="$2" f
    COMPREPLY=()
    for f in $(compgen -f -- "$cur"); do
        if [[ -d $f ]]; then
            COMPREPLY+=("$f/")
        elif [[ ${f,,} == *.@($pattern) ]]; then
            COMPREPLY+=("$f")
        fi
    done
    compopt -o nospace -o filenames 2>/dev/null
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} != */ ]] && compopt +o nospace 2>/dev/null
    return 0
}

_veltrin_data()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local pictures='bmp|dib|rle|png|jpg|jpeg|jpe|jfif|gif|tif|tiff|webp|pbm|pgm|ppm|pnm'
    local written='bmp|dib|rle|png|jpg|jpeg|jpe|jfif|tif|tiff'
    local texts='txt'
    local fonts='ttf|otf|ttc|otc|bdf|pcf|psf|psfu|pfb|pfa|gz'
    local valued='-o|--output|--cell|--left|--right|--sheet|--columns|--chars|--align|--offset|--size|--fit|--width|--baseline|--threshold|--hinting|--bold|--face|--into|--first-block|--text|--scale|--format|--name|--picture'

    # The mode is the first word that is neither an option nor an option's
    # value; without one, the words are a pair's pictures.
    local mode= i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == @($valued) ]]; then
            ((i++))
        elif [[ $word != -* ]]; then
            case $word in
                pair | sheet | unpack | font | preview | show | diff) mode=$word ;;
                *) mode=pair ;;
            esac
            break
        fi
    done

    case $prev in
        --align) COMPREPLY=($(compgen -W 'centre top-left' -- "$cur")); return 0 ;;
        --fit) COMPREPLY=($(compgen -W 'cell height' -- "$cur")); return 0 ;;
        --hinting) COMPREPLY=($(compgen -W 'full light none' -- "$cur")); return 0 ;;
        --format) COMPREPLY=($(compgen -W 'long long-hex c asm bytes' -- "$cur")); return 0 ;;
        --into) _veltrin_data_files "$texts" "$cur"; return 0 ;;
        --left | --right) _veltrin_data_files "$written" "$cur"; return 0 ;;
        --sheet | --picture) _veltrin_data_files "$written" "$cur"; return 0 ;;
        -o | --output)
            if [[ $mode == preview ]]; then
                _veltrin_data_files "$written" "$cur"
            else
                _veltrin_data_files "$texts" "$cur"
            fi
            return 0
            ;;
        --cell | --columns | --chars | --offset | --size | --width | --baseline | --threshold | --bold | --face | \
            --first-block | --text | --scale | --name)
            # A number, a size or a list: nothing to offer.
            COMPREPLY=()
            return 0
            ;;
    esac

    local options='--help --version'
    case $mode in
        '' | pair) options+=' --output --lf --format --name' ;;
        sheet) options+=' --output --lf --format --name --cell' ;;
        unpack) options+=' --left --right --sheet --columns' ;;
        font) options+=' --output --lf --format --name --sheet --chars --align --size --baseline --offset --fit --width --threshold --hinting --bold --face --into' ;;
        preview) options+=' --output --text --scale --first-block' ;;
        show) options+=' --output' ;;
        diff) options+=' --output --picture' ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return 0
    fi
    case $mode in
        '')
            COMPREPLY=($(compgen -W 'pair sheet unpack font preview show diff' -- "$cur"))
            local modes=("${COMPREPLY[@]}")
            _veltrin_data_files "$pictures" "$cur"
            COMPREPLY=("${modes[@]}" "${COMPREPLY[@]}")
            ;;
        pair | sheet) _veltrin_data_files "$pictures" "$cur" ;;
        unpack | preview | show | diff) _veltrin_data_files "$texts" "$cur" ;;
        font) _veltrin_data_files "$fonts" "$cur" ;;
    esac
    return 0
}
complete -F _veltrin_data veltrin-data
