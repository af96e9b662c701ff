#!/usr/bin/env python3
"""Checks the shipped translations against the sources.

Each .ts file given is copied to a temporary folder and brought up to date
there by lupdate, with the options of the build's `lupdate` target but
keeping vanished texts. The check fails when that changes the file (a text
was added, changed or removed in the sources since lupdate last ran) and
when any message is unfinished, vanished or empty, or when its translation
loses a placeholder (%1), a mnemonic (&), a shortcut after a tab, a line
break or a part of a file-dialog filter (the patterns between '|').

Usage: check_translations.py --lupdate PATH --source-dir DIR --folders A,B,... TS...
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def mnemonic(text):
    """The letter after a single '&', lower-cased, or None."""
    i = 0
    while i + 1 < len(text):
        if text[i] == '&':
            if text[i + 1] == '&':
                i += 2
                continue
            return text[i + 1].lower()
        i += 1
    return None


def filter_patterns(text):
    """The pattern fields of a filter 'desc|patterns|desc|patterns||'."""
    if not text.endswith('||'):
        return None
    fields = text[:-2].split('|')
    return fields[1::2]


def message_problems(context, source, translation, kind):
    where = f'{context}: {source!r}'
    if kind in ('unfinished', 'vanished', 'obsolete'):
        return [f'{where}: {kind}']
    if not translation:
        return [f'{where}: empty translation']
    problems = []
    if sorted(re.findall(r'%\d', source)) != sorted(re.findall(r'%\d', translation)):
        problems.append(f'{where}: placeholders differ in {translation!r}')
    if (mnemonic(source) is None) != (mnemonic(translation) is None):
        problems.append(f'{where}: mnemonic differs in {translation!r}')
    if source.partition('\t')[2] != translation.partition('\t')[2]:
        problems.append(f'{where}: shortcut after the tab differs in {translation!r}')
    if source.count('\n') != translation.count('\n'):
        problems.append(f'{where}: line breaks differ in {translation!r}')
    if filter_patterns(source) != filter_patterns(translation):
        problems.append(f'{where}: filter patterns differ in {translation!r}')
    return problems


def check(ts_path):
    problems = []
    root = ET.parse(ts_path).getroot()
    count = 0
    for context in root.findall('context'):
        name = context.findtext('name')
        for message in context.findall('message'):
            count += 1
            element = message.find('translation')
            problems += message_problems(name, message.findtext('source') or '', element.text or '',
                                         element.get('type', ''))
    if count == 0:
        problems.append(f'{ts_path}: no messages')
    return problems, count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lupdate', required=True)
    parser.add_argument('--source-dir', required=True)
    parser.add_argument('--folders', required=True)
    parser.add_argument('ts', nargs='+')
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for ts in args.ts:
            fresh = os.path.join(tmp, os.path.basename(ts))
            shutil.copyfile(ts, fresh)
            folders = [os.path.join(args.source_dir, f) for f in args.folders.split(',')]
            run = subprocess.run([args.lupdate, '-I', args.source_dir, '-locations', 'none', '-extensions', 'cpp,h',
                                  *folders, '-ts', fresh], capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f'{ts}: lupdate failed: {run.stderr}')
                continue
            with open(ts, encoding='utf-8') as a, open(fresh, encoding='utf-8') as b:
                if a.read() != b.read():
                    failures.append(f'{ts}: not in step with the sources: run the lupdate target '
                                    '(cmake --build --preset default --target lupdate) and translate what it adds')
            problems, count = check(fresh)
            failures += problems
            print(f'{os.path.basename(ts)}: {count} messages checked')
    for failure in failures:
        print('FAIL:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
