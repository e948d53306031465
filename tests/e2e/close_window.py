#!/usr/bin/python3
"""Asks a window to close as a window manager's close button does: WM_DELETE_WINDOW.

Usage: close_window.py WINDOW_ID (as xwininfo prints it, for example 0x1a00003)
"""
import sys

from Xlib import X, display, protocol

connection = display.Display()
window = connection.create_resource_object("window", int(sys.argv[1], 16))
protocols = connection.intern_atom("WM_PROTOCOLS")
delete = connection.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                     data=(32, [delete, X.CurrentTime, 0, 0, 0]))
window.send_event(event, event_mask=X.NoEventMask)
connection.flush()
