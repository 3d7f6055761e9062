#!/usr/bin/env python3
"""Asks one X window to close, as a window manager does when its close button is clicked: sends
it the WM_DELETE_WINDOW message of the WM_PROTOCOLS it takes part in. The window's program
decides what follows; nothing is destroyed or killed here. Usage: close-window.py WINDOW_ID."""

import sys

from Xlib import X, display
from Xlib.protocol import event


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: close-window.py WINDOW_ID", file=sys.stderr)
        return 2
    screen = display.Display()
    window = screen.create_resource_object("window", int(sys.argv[1], 0))
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    # A window that does not take part in WM_DELETE_WINDOW would have to be destroyed instead;
    # that is not a user's close, so it is reported rather than done.
    if delete not in (window.get_wm_protocols() or []):
        print(f"window {sys.argv[1]} does not accept WM_DELETE_WINDOW", file=sys.stderr)
        return 1
    message = event.ClientMessage(
        window=window,
        client_type=protocols,
        data=(32, [delete, X.CurrentTime, 0, 0, 0]),
    )
    window.send_event(message, event_mask=X.NoEventMask)
    screen.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main())
