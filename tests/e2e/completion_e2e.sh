#!/usr/bin/env bash
# The shell completions as a user's shell runs them: bash's functions called
# with the words of a command line, fish's "complete -C", zsh's syntax. The
# options offered must be the ones the programs' --help names, and the
# picture extensions offered for a written picture the ones veltrin-data
# knows.
# Usage: completion_e2e.sh --data path/to/veltrin-data --completions res/completion
set -uo pipefail
data=
dir=
while [ $# -gt 0 ]; do
    case $1 in
        --data) data=$2; shift 2 ;;
        --completions) dir=$2; shift 2 ;;
        *) echo "completion_e2e: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$data" ] && [ -d "$dir" ] || { echo "completion_e2e: give --data and --completions" >&2; exit 2; }
data=$(realpath "$data")
dir=$(realpath "$dir")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files" "$work/runs"
cd "$work/files" || exit 1
mkdir -p folder
touch glyph.png Sheet.PBM photo.jpg notes.txt font.ttf font.psf.gz readme.md

# What bash's completion offers for the command line given, the word to
# complete last (empty for a new word), one per line, sorted.
bash_complete() {
    local script=$1
    shift
    bash -c '
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        compopt() { :; }
        fn=$(complete -p "$1" | sed -E "s/.*-F ([^ ]+).*/\1/")
        "$fn" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort
    ' bash "$script" "$@"
}

expect_bash() {
    local what=$1 expected=$2
    shift 2
    local got
    got=$(bash_complete "$dir/veltrin-data.bash" veltrin-data "$@" | paste -sd' ')
    [ "$got" = "$expected" ] || fail "bash: $what: offered '$got', expected '$expected'"
}

expect_bash "the modes and pictures" "Sheet.PBM diff folder/ font glyph.png pair photo.jpg preview sheet show unpack" ""
expect_bash "a mode's prefix" "font" fon
expect_bash "pictures of a pair" "Sheet.PBM folder/ glyph.png photo.jpg" glyph.png ""
expect_bash "a sheet's picture" "Sheet.PBM folder/ glyph.png photo.jpg" sheet ""
expect_bash "a data text to unpack" "folder/ notes.txt" unpack ""
expect_bash "a font" "folder/ font.psf.gz font.ttf" font ""
expect_bash "the hinting" "full light none" font font.ttf --hinting ""
expect_bash "the fit" "cell height" font --fit ""
expect_bash "the alignment" "centre top-left" font font.psf.gz --align ""
expect_bash "a text to import into" "folder/ notes.txt" font font.ttf --into ""
expect_bash "a written picture" "folder/ glyph.png photo.jpg" unpack notes.txt --left ""
expect_bash "preview's picture" "folder/ glyph.png photo.jpg" preview notes.txt -o ""
expect_bash "a size takes a number" "" font font.ttf --size ""
expect_bash "an option's value is not the mode" "folder/ notes.txt" -o out.txt unpack ""

# Each mode's options are the ones its --help names and no others.
help_options=$("$data" --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort -u)
offered=$(for mode in pair sheet unpack font preview show diff; do
    bash_complete "$dir/veltrin-data.bash" veltrin-data "$mode" --
done | sort -u)
[ "$offered" = "$help_options" ] ||
    fail "bash: the options offered differ from --help's: $(diff <(echo "$offered") <(echo "$help_options") | grep '^[<>]' | paste -sd' ')"
# An option offered in a mode is one the mode takes: veltrin-data does not
# refuse it as not applying to the mode (run in a folder of its own, where
# an output it may write is thrown away).
for mode in pair sheet unpack font preview show diff; do
    for option in $(bash_complete "$dir/veltrin-data.bash" veltrin-data "$mode" --); do
        case $option in --help | --version) continue ;; esac
        if (cd "$work/runs" && "$data" "$mode" "$option" x 2>&1) | grep -q "does not apply to '$mode'"; then
            fail "bash: $option is offered for $mode, which does not take it"
        fi
    done
done

# The written picture extensions are the ones veltrin-data names as known.
known=$("$data" unpack notes.txt --left a.xyz --right b.xyz 2>&1 | sed -nE 's/.*known: ([^)]*)\).*/\1/p' | tr ';, ' '\n\n\n' | sed -E 's/^\*?\.//' | grep . | sort)
written=$(sed -nE "s/^ *local written='([^']*)'/\1/p" "$dir/veltrin-data.bash" | tr '|' '\n' | sort)
[ -n "$known" ] || fail "veltrin-data did not name its known extensions"
[ "$known" = "$written" ] || fail "bash: written extensions '$(echo $written)' differ from veltrin-data's '$(echo $known)'"

got=$(bash_complete "$dir/Veltrin.bash" Veltrin "" | paste -sd' ')
[ "$got" = "Sheet.PBM folder/ font.psf.gz font.ttf glyph.png notes.txt photo.jpg" ] ||
    fail "bash: Veltrin offered '$got'"
got=$(bash_complete "$dir/Veltrin.bash" Veltrin -- | paste -sd' ')
[ "$got" = "--font --help --version" ] || fail "bash: Veltrin's options '$got'"

# fish runs its completions without a terminal.
if command -v fish >/dev/null; then
    fish_complete() {
        HOME=$work fish --no-config -c "source $dir/veltrin-data.fish; complete -C '$1'" | cut -f1 | sort | paste -sd' '
    }
    got=$(fish_complete 'veltrin-data font font.ttf --hinting ')
    [ "$got" = "full light none" ] || fail "fish: the hinting offered '$got'"
    got=$(fish_complete 'veltrin-data ')
    case " $got " in *" font "*" preview "*) ;; *) fail "fish: the modes offered '$got'" ;; esac
    got=$(fish_complete 'veltrin-data unpack ')
    [ "$got" = "folder/ notes.txt" ] || fail "fish: unpack offered '$got'"
    got=$(fish_complete 'veltrin-data font ')
    [ "$got" = "folder/ font.psf.gz font.ttf" ] || fail "fish: font offered '$got'"
    got=$(fish_complete 'veltrin-data ')
    case " $got " in *" glyph.png "*) ;; *) fail "fish: the first word offers no picture: '$got'" ;; esac
    case " $got " in *" notes.txt "*) fail "fish: the first word offers a data text: '$got'" ;; esac
    got=$(HOME=$work fish --no-config -c "source $dir/Veltrin.fish; complete -C 'Veltrin '" | cut -f1 | sort | paste -sd' ')
    [ "$got" = "Sheet.PBM folder/ font.psf.gz font.ttf glyph.png notes.txt photo.jpg" ] || fail "fish: Veltrin offered '$got'"
    got=$(fish_complete 'veltrin-data unpack notes.txt --')
    case " $got " in *" --left "*"--right "*) ;; *) fail "fish: unpack's options '$got'" ;; esac
    case " $got " in *" --hinting "*) fail "fish: unpack offers --hinting" ;; esac
    HOME=$work fish --no-config -n "$dir/Veltrin.fish" || fail "fish: Veltrin.fish does not parse"
else
    echo "completion_e2e: fish is not installed; its completion is not run"
fi

if command -v zsh >/dev/null; then
    for f in _veltrin-data _Veltrin; do
        zsh -n "$dir/$f" || fail "zsh: $f does not parse"
    done
else
    echo "completion_e2e: zsh is not installed; its completion is not checked"
fi

if [ "$failures" -gt 0 ]; then
    echo "completion_e2e: $failures failed"
    exit 1
fi
echo "completion_e2e: all passed"
