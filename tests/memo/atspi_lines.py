#!/usr/bin/python3
# Asks the AT-SPI bus, as a screen reader does, for the line at each of
# OFFSETS in the first text of the application with process id PID, and
# prints one line per offset: "OFFSET START END TEXT", the text as
# hexadecimal Latin-1 bytes ("-" for none). For memo_tests, which compares
# it with what the memo's accessible interface answers.
#
#   atspi_lines.py PID OFFSET[,OFFSET...]
import sys

import pyatspi


def first_text(accessible, depth=0):
    if accessible is None or depth > 20:
        return None
    if accessible.getRole() == pyatspi.ROLE_TEXT:
        return accessible
    for child in accessible:
        found = first_text(child, depth + 1)
        if found is not None:
            return found
    return None


def main():
    if len(sys.argv) != 3:
        print("usage: atspi_lines.py PID OFFSET[,OFFSET...]", file=sys.stderr)
        return 2
    pid = int(sys.argv[1])
    offsets = [int(offset) for offset in sys.argv[2].split(",")]
    for application in pyatspi.Registry.getDesktop(0):
        try:
            if application is None or application.get_process_id() != pid:
                continue
        except Exception:
            continue
        memo = first_text(application)
        if memo is None:
            continue
        text = memo.queryText()
        for offset in offsets:
            line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
            print(offset, start, end, line.encode("latin-1").hex() or "-")
        return 0
    print(f"atspi_lines: no application with a text for process {pid}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
