# fish completion for veltrin-data: its modes, each mode's options, the
# values of the options that take words, and the kind of file each place
# takes.

set -l modes pair sheet unpack font preview show diff

function __veltrin_data_mode
    # The mode the command line names: the first word that is a mode, or
    # "pair" once a picture has been given, or nothing yet.
    set -l words (commandline -opc)
    for w in $words[2..-1]
        switch $w
            case pair sheet unpack font preview show diff
                echo $w
                return 0
            case '-*'
            case '*'
                echo pair
                return 0
        end
    end
    return 1
end

function __veltrin_data_files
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

function __veltrin_data_in
    set -l mode (__veltrin_data_mode)
    or set mode none
    contains -- $mode $argv
end

complete -c veltrin-data -f
complete -c veltrin-data -n 'not __veltrin_data_mode' -a "$modes" -d mode
complete -c veltrin-data -n 'not __veltrin_data_mode; or __veltrin_data_in pair sheet' -a '(__veltrin_data_files .bmp .dib .rle .png .jpg .jpeg .jpe .jfif .gif .tif .tiff .webp .pbm .pgm .ppm .pnm)'
complete -c veltrin-data -n '__veltrin_data_in unpack preview show diff' -a '(__veltrin_data_files .txt)'
complete -c veltrin-data -n '__veltrin_data_in font' -a '(__veltrin_data_files .ttf .otf .ttc .otc .bdf .pcf .psf .psfu .pfb .pfa .gz)'

complete -c veltrin-data -s h -l help -d 'Show the help and exit'
complete -c veltrin-data -s v -l version -d 'Show the version and exit'
complete -c veltrin-data -n '__veltrin_data_in none pair sheet font' -s o -l output -r -F -d 'Write the data text to FILE'
complete -c veltrin-data -n '__veltrin_data_in preview' -s o -l output -r -F -d 'Write the picture to FILE'
complete -c veltrin-data -n '__veltrin_data_in show diff' -s o -l output -r -F -d 'Write the text to FILE'
complete -c veltrin-data -n '__veltrin_data_in diff' -l picture -r -F -d 'Draw the changed characters to FILE'
complete -c veltrin-data -n '__veltrin_data_in none pair sheet font' -l lf -d 'End lines with LF alone'
complete -c veltrin-data -n '__veltrin_data_in none pair sheet font' -l format -x -a 'long long-hex c asm bytes' -d 'The output form'
complete -c veltrin-data -n '__veltrin_data_in none pair sheet font' -l name -x -d 'The name of the data in the c and asm forms'
complete -c veltrin-data -n '__veltrin_data_in sheet' -l cell -x -d 'The size of one cell, WxH'
complete -c veltrin-data -n '__veltrin_data_in unpack' -l left -r -F -d 'Write the left glyph to FILE'
complete -c veltrin-data -n '__veltrin_data_in unpack' -l right -r -F -d 'Write the right glyph to FILE'
complete -c veltrin-data -n '__veltrin_data_in unpack font' -l sheet -r -F -d 'Write all glyphs as a font sheet'
complete -c veltrin-data -n '__veltrin_data_in unpack' -l columns -x -d 'Cells across the sheet'
complete -c veltrin-data -n '__veltrin_data_in font' -l chars -x -d 'The characters, such as 32-126'
complete -c veltrin-data -n '__veltrin_data_in font' -l align -x -a 'centre top-left' -d 'Where a smaller bitmap cell sits'
complete -c veltrin-data -n '__veltrin_data_in font' -l size -x -d 'Pixels per em'
complete -c veltrin-data -n '__veltrin_data_in font' -l baseline -x -d 'The row the glyphs stand on'
complete -c veltrin-data -n '__veltrin_data_in font' -l offset -x -d 'Move every glyph X right and Y down'
complete -c veltrin-data -n '__veltrin_data_in font' -l fit -x -a 'cell height' -d 'How an outline font is sized'
complete -c veltrin-data -n '__veltrin_data_in font' -l width -x -d 'Pixels per em across'
complete -c veltrin-data -n '__veltrin_data_in font' -l threshold -x -d 'Antialiased, ink above N'
complete -c veltrin-data -n '__veltrin_data_in font' -l hinting -x -a 'full light none' -d 'The hinting'
complete -c veltrin-data -n '__veltrin_data_in font' -l bold -x -d 'Embolden by PX pixels (0 to 8)'
complete -c veltrin-data -n '__veltrin_data_in font' -l face -x -d 'The face of a collection'
complete -c veltrin-data -n '__veltrin_data_in font' -l into -r -a '(__veltrin_data_files .txt)' -d 'Import over the data text'
complete -c veltrin-data -n '__veltrin_data_in preview' -l text -x -d 'The text to draw'
complete -c veltrin-data -n '__veltrin_data_in preview' -l scale -x -d 'Draw each pixel N x N'
complete -c veltrin-data -n '__veltrin_data_in preview' -l first-block -x -d 'The number of the first block'
