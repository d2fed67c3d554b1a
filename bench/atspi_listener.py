#!/usr/bin/python3
# An accessibility client as a screen reader is one, for bench/lag.sh: it
# registers on the AT-SPI bus for text changes, caret moves and focus changes
# and counts what it receives until it is sent SIGTERM or SIGINT. Then it
# prints one line per event type ("events TYPE COUNT"), the characters of
# text the text-changed events carried ("text_chars N"), the applications
# the first event of each type came from ("from TYPE NAME"), and the total
# ("events_total N").
#
#   atspi_listener.py READY_FILE
#
# READY_FILE is written once the listener is registered.
import signal
import sys
from collections import Counter

import pyatspi
from gi.repository import GLib

counts = Counter()
text_chars = 0
# Asking an event's application is a call back into it: only for the first
# event of each type.
senders = {}


def on_event(event):
    global text_chars
    counts[event.type] += 1
    if event.type not in senders:
        try:
            senders[event.type] = event.host_application.name or "(no name)"
        except Exception as failure:  # the application may be gone already
            senders[event.type] = f"(unknown: {type(failure).__name__})"
    if event.type.startswith("object:text-changed"):
        data = event.any_data
        if isinstance(data, str):
            text_chars += len(data)


def stop():
    pyatspi.Registry.stop()
    return GLib.SOURCE_REMOVE


def main():
    if len(sys.argv) != 2:
        print("usage: atspi_listener.py READY_FILE", file=sys.stderr)
        return 2
    pyatspi.Registry.registerEventListener(on_event, "object:text-changed", "object:text-caret-moved", "focus:")
    for number in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_HIGH, number, stop)
    with open(sys.argv[1], "w") as ready:
        ready.write("ready\n")
    pyatspi.Registry.start()
    for kind, count in sorted(counts.items()):
        print(f"events {kind} {count}")
    for kind, name in sorted(senders.items()):
        print(f"from {kind} {name}")
    print(f"text_chars {text_chars}")
    print(f"events_total {sum(counts.values())}")
    sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
