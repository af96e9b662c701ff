# fish completion for Veltrin: its options, and the files it opens
# (pictures, data texts, font sheets and fonts).
function __veltrin_files
    # The files of the current word that end in one of the suffixes given
    # (any case), and folders to go into.
    set -l token (commandline -ct)
    for f in (complete -C "__fish_command_without_completions $token")
        if string match -q -r -- '/$' $f
            echo $f
            continue
        end
        for s in $argv
            if string match -q -i -- "*$s" $f
                echo $f
                break
            end
        end
    end
end

complete -c Veltrin -f
complete -c Veltrin -s h -l help -d 'Show the help and exit'
complete -c Veltrin -s v -l version -d 'Show the version and exit'
complete -c Veltrin -l font -d 'Open the font window alone'
complete -c Veltrin -a '(__veltrin_files .bmp .dib .rle .png .jpg .jpeg .jpe .jfif .gif .tif .tiff .webp .pbm .pgm .ppm .pnm .txt .ttf .otf .ttc .otc .bdf .pcf .psf .psfu .pfb .pfa .gz)'
