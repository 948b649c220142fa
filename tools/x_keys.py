#!/usr/bin/env python3
"""Types a key chord on the X display in DISPLAY through the XTest
extension, with the pointer over the given point first (without a window
manager the keyboard goes to the window under the pointer).

    x_keys.py X Y CHORD...      e.g. x_keys.py 400 300 alt+m
"""
import ctypes
import ctypes.util
import sys


def main():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong]

    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("no X display")
    x, y = int(sys.argv[1]), int(sys.argv[2])
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    names = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "tab": "Tab"}
    for chord in sys.argv[3:]:
        codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(names.get(key, key).encode()))
                 for key in chord.split("+")]
        for code in codes:
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
        for code in reversed(codes):
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
