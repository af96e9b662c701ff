# bash completion for Veltrin: its options, and the files it opens
# (pictures, data texts, font sheets and fonts).

_veltrin()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    # A picture goes into the pair; a data text or a font opens in the font
    # window, with --font or without: every kind is offered.
    local kinds='bmp|dib|rle|png|jpg|jpeg|jpe|jfif|gif|tif|tiff|webp|pbm|pgm|ppm|pnm|txt|ttf|otf|ttc|otc|bdf|pcf|psf|psfu|pfb|pfa|gz'
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--font --help --version' -- "$cur"))
        return 0
    fi
    local IFS=$'\n' f pattern=$kinds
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
complete -F _veltrin Veltrin
