#!/usr/bin/env python3
"""Prints the strings of a Windows version record, one "Name=Value" a line,
and "FILEVERSION=a.b.c.d" from its fixed part. The record is the raw
VS_VERSIONINFO resource, as `wrestool -x --raw --type=version` extracts it,
read from the file named or standard input.

    windows-version-record.py RECORD
"""
import struct
import sys


def parse(data, offset):
    """One block at offset: (key, value bytes, children, end)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    pos = offset + 6
    key_end = pos
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[pos:pos + size]
    pos = (pos + size + 3) & ~3
    children = []
    while pos < end:
        child = parse(data, pos)
        children.append(child)
        pos = (child[3] + 3) & ~3
    return key, value, children, end


def main():
    data = open(sys.argv[1], "rb").read() if len(sys.argv) > 1 else sys.stdin.buffer.read()
    key, value, children, _ = parse(data, 0)
    if key != "VS_VERSION_INFO" or len(value) < 52:
        sys.exit("not a version record")
    signature, _, ms, ls = struct.unpack_from("<IIII", value, 0)
    if signature != 0xFEEF04BD:
        sys.exit("no fixed file information")
    print(f"FILEVERSION={ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")
    for info in children:
        if info[0] != "StringFileInfo":
            continue
        for table in info[2]:
            for name, text, _, _ in table[2]:
                print(f"{name}={text.decode('utf-16-le').rstrip(chr(0))}")


if __name__ == "__main__":
    main()
