#!/usr/bin/env bash
# The documentation's commands run as written, and its links lead somewhere.
#
# 1. Links: every relative link and picture in README.md, NEWS.md and
#    docs/*.md names a file that exists, and a link to a heading
#    (FILE.md#heading, #heading) names a heading that file has; and every
#    path of the source tree that their code spans name (`glyph/CImage.h`,
#    `glyph/*Decoder`, `tests/cli/tst_fontcommand`) exists, as it is, as a
#    pattern or with an extension, so a moved file is caught in the text.
# 2. Commands: every fenced block of README.md and docs/user-guide.md whose
#    info string is sh, bash, shell or console carries one of two marks on
#    the line before it:
#      <!-- doc-test -->              run here;
#      <!-- doc-test skip: KIND -->   not run, KIND saying why:
#        display  opens a window (Veltrin itself, bash scripts/run.sh);
#        root     needs root or sudo (installing the package);
#        network  reaches the network (apt-get);
#        long     builds or tests the whole tree (bash scripts/test.sh).
#    Every other fenced block needs an info string (text for synopses and
#    data text), so that no shell block goes unmarked.
#    The marked blocks of each document run in order in one bash session,
#    as a reader would type them in the project's root after the build: in
#    a fresh temporary folder that holds a copy of docs/examples/ and
#    build/bin (a link to the programs under test), with PATH holding only
#    the system's folders (the documents put build/bin on it themselves),
#    HOME and the XDG folders inside the temporary folder, and no display.
#    A sh block's lines are commands; a console block's lines starting with
#    "$ " are commands and the lines after each one are its output, standard
#    output and standard error together, compared exactly. A command that
#    exits non-zero fails unless the block's next command is "echo $?",
#    whose shown output then says the status.
# Each failure names the document and the line.
#
# Usage: doc_commands_test.sh --source DIR --bin DIR
set -uo pipefail

source_dir=
bin_dir=
while [ $# -gt 0 ]; do
    case "$1" in
    --source) source_dir=$2; shift 2 ;;
    --bin) bin_dir=$2; shift 2 ;;
    *) echo "usage: doc_commands_test.sh --source DIR --bin DIR" >&2; exit 2 ;;
    esac
done
if [ ! -d "$source_dir" ] || [ ! -x "$bin_dir/veltrin-data" ]; then
    echo "usage: doc_commands_test.sh --source DIR --bin DIR (with veltrin-data in it)" >&2
    exit 2
fi
source_dir=$(cd "$source_dir" && pwd)
bin_dir=$(cd "$bin_dir" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/veltrin-doctest.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { # FILE LINE MESSAGE
    echo "FAIL: $1:$2: $3"
    failures=$((failures + 1))
}

# ---- Links.

# The anchors GitHub gives a document's headings: lower case, punctuation
# other than '-' and '_' dropped, spaces as '-'.
anchors() { # FILE
    awk '
        /^ *(```|~~~)/ { fenced = !fenced; next }
        fenced { next }
        /^#+ / {
            h = $0
            sub(/^#+ +/, "", h)
            h = tolower(h)
            gsub(/[^a-z0-9 _-]/, "", h)
            gsub(/ /, "-", h)
            print h
        }' "$1"
}

# file<TAB>line<TAB>target for every link and picture outside code.
links() { # FILE
    awk '
        /^ *(```|~~~)/ { fenced = !fenced; next }
        fenced { next }
        {
            line = $0
            gsub(/`[^`]*`/, "", line)
            while (match(line, /\]\([^)]*\)/)) {
                target = substr(line, RSTART + 2, RLENGTH - 3)
                sub(/ +".*"$/, "", target)
                printf "%s\t%d\t%s\n", FILENAME, FNR, target
                line = substr(line, RSTART + RLENGTH)
            }
        }' "$1"
}

cd "$source_dir" || exit 1
documents=(README.md NEWS.md docs/*.md)
for doc in "${documents[@]}"; do
    while IFS=$'\t' read -r file line target; do
        case "$target" in
        http://* | https://* | mailto:*) continue ;;
        esac
        path=${target%%#*}
        anchor=
        [[ "$target" == *"#"* ]] && anchor=${target#*#}
        if [ -z "$path" ]; then
            resolved=$file
        else
            resolved=$(dirname "$file")/$path
        fi
        if [ ! -e "$resolved" ]; then
            fail "$file" "$line" "the link $target names no file ($resolved)"
            continue
        fi
        if [ -n "$anchor" ]; then
            if [[ "$resolved" != *.md ]] || ! anchors "$resolved" | grep -qxF -- "$anchor"; then
                fail "$file" "$line" "the link $target names no heading of $resolved"
            fi
        fi
    done < <(links "$doc")
done

# Paths of the source tree named in code spans (`glyph/CImage.h`,
# `tests/e2e/lib.sh`, `glyph/*Decoder`, `tests/cli/tst_fontcommand`): each
# word of a span that starts with one of the tree's top folders names
# something that exists, as it is, as a pattern, or with an extension.
folders=()
for d in */; do
    d=${d%/}
    case "$d" in build*) continue ;; esac
    folders+=("$d")
done
folder_pattern=$(IFS='|'; echo "${folders[*]}")
spans() { # FILE: file<TAB>line<TAB>word for every word of a code span
    awk -v folders="^(${folder_pattern})/" '
        /^ *(```|~~~)/ { fenced = !fenced; next }
        fenced { next }
        {
            line = $0
            while (match(line, /`[^`]+`/)) {
                span = substr(line, RSTART + 1, RLENGTH - 2)
                line = substr(line, RSTART + RLENGTH)
                n = split(span, words, / +/)
                for (i = 1; i <= n; i++)
                    if (words[i] ~ folders && words[i] ~ /^[A-Za-z0-9_.\/*-]+$/)
                        printf "%s\t%d\t%s\n", FILENAME, FNR, words[i]
            }
        }' "$1"
}
names_something() { # PATH, from the source root
    local match
    # The path is a pattern on purpose (glyph/*Decoder).
    # shellcheck disable=SC2231
    for match in $1 $1.*; do
        [ -e "$match" ] && return 0
    done
    return 1
}
for doc in "${documents[@]}"; do
    while IFS=$'\t' read -r file line word; do
        names_something "$word" || fail "$file" "$line" "$word names nothing in the source tree"
    done < <(spans "$doc")
done

# ---- Commands.

# Splits DOCUMENT's fenced blocks into numbered command files in DIR and
# writes DIR/index: number, line, expected-output file or "-", and whether
# the block's next command is "echo $?". Mark errors go to DIR/errors.
split_blocks() { # DOCUMENT DIR
    awk -v dir="$2" -v doc="$1" '
        function flush_command() {
            if (command == "")
                return
            n++
            printf "%s\n", command > (dir "/cmd_" n)
            close(dir "/cmd_" n)
            expect[n] = (kind == "console") ? dir "/exp_" n : "-"
            if (kind == "console")
                printf "%s", output > expect[n]
            if (kind == "console")
                close(expect[n])
            cmdline[n] = cmdstart
            text[n] = command
            block[n] = blocks
            command = ""
            output = ""
        }
        function error(line, message) {
            printf "%s:%d: %s\n", doc, line, message >> (dir "/errors")
        }
        !inblock && /^ *(```|~~~)/ {
            match($0, /^ */)
            indent = RLENGTH
            fence = substr($0, indent + 1, 3)
            info = substr($0, indent + 4)
            sub(/^ +/, "", info)
            sub(/ .*/, "", info)
            inblock = 1
            start = FNR
            shellish = (info == "sh" || info == "bash" || info == "shell" || info == "console")
            run = 0
            if (info == "")
                error(FNR, "a fenced block without an info string (text, sh, console, ...)")
            if (mark ~ /^<!-- doc-test -->$/) {
                if (!shellish)
                    error(FNR, "a doc-test block must be sh or console, not \"" info "\"")
                run = shellish
            } else if (mark ~ /^<!-- doc-test skip: [a-z]+ -->$/) {
                why = mark
                sub(/^<!-- doc-test skip: /, "", why)
                sub(/ -->$/, "", why)
                if (why != "display" && why != "root" && why != "network" && why != "long")
                    error(FNR, "unknown reason to skip: " why " (display, root, network or long)")
            } else if (shellish) {
                error(FNR, "a shell block without <!-- doc-test --> or <!-- doc-test skip: KIND --> before it")
            }
            kind = (info == "console") ? "console" : "sh"
            blocks++
            command = ""
            output = ""
            continued = 0
            next
        }
        inblock {
            line = $0
            # The block is indented with its fence (a block in a list item).
            if (substr(line, 1, indent) ~ /^ *$/)
                line = substr(line, indent + 1)
            if (line ~ ("^" fence) && substr(line, 1, 3) == fence) {
                if (run)
                    flush_command()
                inblock = 0
                mark = ""
                next
            }
            if (!run)
                next
            if (continued) {
                command = command "\n" line
                continued = (line ~ /\\$/)
                next
            }
            if (kind == "sh") {
                if (line ~ /^ *(#.*)?$/)
                    next
                flush_command()
                command = line
                cmdstart = FNR
                continued = (line ~ /\\$/)
                next
            }
            if (line ~ /^\$ /) {
                flush_command()
                command = substr(line, 3)
                cmdstart = FNR
                continued = (line ~ /\\$/)
                next
            }
            if (command == "") {
                error(FNR, "output shown before any command")
                next
            }
            output = output line "\n"
            next
        }
        /^ *<!--.*-->$/ {
            mark = $0
            sub(/^ */, "", mark)
            next
        }
        /^ *$/ { next }
        { mark = "" }
        END {
            if (inblock)
                error(start, "a fenced block that is never closed")
            for (i = 1; i <= n; i++) {
                next_status = (i < n && block[i + 1] == block[i] && text[i + 1] == "echo $?") ? 1 : 0
                printf "%d\t%d\t%s\t%d\n", i, cmdline[i], expect[i], next_status > (dir "/index")
            }
        }' "$1"
    touch "$2/index"
}

# Runs the commands split into DIR, in the document's order, in one shell
# whose folder is WORK; writes one "FAIL" line per failure to DIR/results.
run_session() { # DOCUMENT DIR WORK
    local doc=$1 dir=$2 work=$3
    (
        cd "$work" || exit 1
        export HOME=$work/home
        export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
        export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
        export XDG_RUNTIME_DIR=$work/runtime
        export PATH=/usr/local/bin:/usr/bin:/bin
        unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
        __dt_status=0
        while IFS=$'\t' read -r -u 7 __dt_n __dt_line __dt_expect __dt_next_status; do
            # Run by eval, not source: bash 5.2 runs the last command of a
            # list in a sourced file ("a && b") by exec in a subshell,
            # which ends the session.
            __dt_cmd=$(<"$dir/cmd_$__dt_n")
            (exit "$__dt_status")
            eval "$__dt_cmd" </dev/null >"$dir/out_$__dt_n" 2>&1
            __dt_status=$?
            if [ "$__dt_expect" != - ] && ! cmp -s "$__dt_expect" "$dir/out_$__dt_n"; then
                {
                    echo "FAIL: $doc:$__dt_line: the output differs from what the document shows:"
                    echo "  \$ $(cat "$dir/cmd_$__dt_n")"
                    diff "$__dt_expect" "$dir/out_$__dt_n" | sed 's/^/  /'
                } >>"$dir/results"
            elif [ "$__dt_status" -ne 0 ] && [ "$__dt_next_status" != 1 ]; then
                {
                    echo "FAIL: $doc:$__dt_line: exit status $__dt_status:"
                    echo "  \$ $(cat "$dir/cmd_$__dt_n")"
                    sed 's/^/  /' "$dir/out_$__dt_n"
                } >>"$dir/results"
            else
                echo "ok: $doc:$__dt_line: $(head -n 1 "$dir/cmd_$__dt_n")" >>"$dir/results"
            fi
        done 7<"$dir/index"
        echo "session ended" >>"$dir/results"
    )
}

for doc in README.md docs/user-guide.md; do
    dir=$tmp/blocks/$doc
    work=$tmp/work/$doc
    mkdir -p "$dir" "$work/docs" "$work/build" "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    cp -R "$source_dir/docs/examples" "$work/docs/examples"
    ln -s "$bin_dir" "$work/build/bin"
    split_blocks "$doc" "$dir"
    if [ -s "$dir/errors" ]; then
        while IFS= read -r e; do
            echo "FAIL: $e"
            failures=$((failures + 1))
        done <"$dir/errors"
    fi
    commands=$(wc -l <"$dir/index")
    if [ "$commands" -eq 0 ]; then
        fail "$doc" 1 "no command marked <!-- doc-test -->"
        continue
    fi
    run_session "$doc" "$dir" "$work"
    grep -v '^session ended$' "$dir/results"
    grep -q '^session ended$' "$dir/results" || fail "$doc" 1 "the session ended before its last command (a command called exit?)"
    failures=$((failures + $(grep -c '^FAIL: ' "$dir/results")))
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "every link and every marked command passed"
