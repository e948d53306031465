#!/usr/bin/python3
"""Drives a running Pellmore window as a user would and measures, from outside, how long it fails to
answer the window manager.

A separate process sends the window the EWMH _NET_WM_PING every 20 ms; Qt answers it from the GUI
thread's event loop, so an answer's delay is how long that thread was busy. The driver clicks and
scrolls through the XTEST extension, waits after each step until the window's picture has stopped
changing (a load's spinner keeps changing it), and prints, per step, the worst and 99th-percentile
delay of the pings sent during the step. A ping still unanswered at the end of its step counts with
the time it has waited.

Usage: freeze_probe.py WINDOW_ID SCALE_LABEL  (bench/freeze_bench.sh starts everything around it)
"""
import hashlib
import json
import multiprocessing
import os
import select
import sys
import time

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

PING_INTERVAL = 0.020
SETTLE = 1.0          # the picture unchanged this long ends a step
STEP_TIMEOUT = float(os.environ.get("FREEZE_STEP_TIMEOUT", "120"))  # a huge month can take a while to come from the back office


def pinger(window_id, stop, results):
    """Pings the window every 20 ms until `stop` is set; sends back (sent, delay) pairs."""
    connection = display.Display()
    root = connection.screen().root
    # Qt sends the answer to the root window for StructureNotify | SubstructureRedirect.
    root.change_attributes(event_mask=X.StructureNotifyMask)
    window = connection.create_resource_object("window", window_id)
    protocols = connection.intern_atom("WM_PROTOCOLS")
    ping = connection.intern_atom("_NET_WM_PING")
    sent = {}
    pairs = []
    serial = 1
    next_ping = time.monotonic()
    fd = connection.fileno()
    while not stop.is_set():
        now = time.monotonic()
        if now >= next_ping:
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [ping, serial, window_id, 0, 0]))
            window.send_event(event, event_mask=X.NoEventMask)
            connection.flush()
            sent[serial] = now
            serial += 1
            next_ping += PING_INTERVAL
            if next_ping < now:
                next_ping = now + PING_INTERVAL
        select.select([fd], [], [], max(0.0, next_ping - time.monotonic()))
        while connection.pending_events():
            event = connection.next_event()
            if event.type != X.ClientMessage or event.client_type != protocols:
                continue
            fmt, data = event.data
            if data[0] != ping:
                continue
            when = sent.pop(data[1], None)
            if when is not None:
                pairs.append((when, time.monotonic() - when))
    end = time.monotonic()
    pairs.extend((when, end - when) for when in sent.values())
    results.put(pairs)


class Driver:
    def __init__(self, window_id):
        self.connection = display.Display()
        self.window = self.connection.create_resource_object("window", window_id)
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(self.connection.screen().root, 0, 0)
        self.x0, self.y0 = -origin.x, -origin.y
        self.width, self.height = geometry.width, geometry.height
        self.steps = []

    def picture(self):
        image = self.window.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xFFFFFFFF)
        return hashlib.md5(image.data).digest()

    def settle(self):
        """Waits until the picture has not changed for SETTLE seconds (or the time-out)."""
        start = time.monotonic()
        last = self.picture()
        stable_since = time.monotonic()
        while time.monotonic() - start < STEP_TIMEOUT:
            time.sleep(0.1)
            current = self.picture()
            if current != last:
                last = current
                stable_since = time.monotonic()
            elif time.monotonic() - stable_since >= SETTLE:
                return True
        return False

    def click(self, x, y):
        xtest.fake_input(self.connection, X.MotionNotify, x=self.x0 + x, y=self.y0 + y)
        self.connection.sync()
        time.sleep(0.05)
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        self.connection.sync()
        time.sleep(0.03)
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.sync()

    def clicks(self, x, y, times):
        for _ in range(times):
            self.click(x, y)
            time.sleep(0.05)

    def wheel(self, x, y, notches, down=True):
        xtest.fake_input(self.connection, X.MotionNotify, x=self.x0 + x, y=self.y0 + y)
        self.connection.sync()
        button = 5 if down else 4
        for _ in range(notches):
            xtest.fake_input(self.connection, X.ButtonPress, button)
            xtest.fake_input(self.connection, X.ButtonRelease, button)
            self.connection.sync()
            time.sleep(0.03)

    def keys(self, *names):
        """Presses the keys named (X keysym names) together, then releases them in reverse order."""
        codes = [self.connection.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
        for code in codes:
            xtest.fake_input(self.connection, X.KeyPress, code)
            self.connection.sync()
            time.sleep(0.02)
        for code in reversed(codes):
            xtest.fake_input(self.connection, X.KeyRelease, code)
            self.connection.sync()
            time.sleep(0.02)

    def type(self, text):
        for char in text:
            name = {".": "period", "_": "underscore", "-": "minus", "/": "slash"}.get(char, char)
            if char == "_":
                self.keys("Shift_L", name)
            else:
                self.keys(name)

    def region(self, x, y, width, height):
        image = self.window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return hashlib.md5(image.data).digest()

    def save(self, shortcut, file_name):
        """Asks for an export with its shortcut, waits for the save dialog (it opens once the file is
        made, in the middle of the window, where nothing else changes meanwhile), types the file's
        name in place of the one suggested and confirms."""
        middle = (self.width // 2 - 250, self.height // 2 - 150, 500, 60)
        before = self.region(*middle)
        self.keys(*shortcut)
        start = time.monotonic()
        while self.region(*middle) == before:
            if time.monotonic() - start > STEP_TIMEOUT:
                print(f"  no save dialog for {file_name}", file=sys.stderr, flush=True)
                return
            time.sleep(0.05)
        time.sleep(0.5)  # the dialog's opening transition
        # Qt's own dialog, centred in the window: its file name field, then its Save button.
        self.click(self.width // 2 - 40, self.height // 2 + 117)
        self.keys("Control_L", "a")
        self.type(file_name)
        if os.environ.get("FREEZE_SHOTS"):
            self.screenshot(os.path.join(os.environ["FREEZE_SHOTS"], f"dialog-{file_name}.png"))
        self.click(self.width // 2 + 247, self.height // 2 + 174)
        if os.environ.get("FREEZE_SHOTS"):
            time.sleep(0.6)
            self.screenshot(os.path.join(os.environ["FREEZE_SHOTS"], f"saved-{file_name}.png"))

    def step(self, name, action):
        start = time.monotonic()
        action()
        settled = self.settle()
        # The settling second is part of the step: a late freeze (building the grid after the load)
        # still falls inside it.
        self.steps.append((name, start, time.monotonic(), settled))
        print(f"  step done: {name}{'' if settled else ' (did not settle)'}", file=sys.stderr, flush=True)

    def screenshot(self, path):
        os.system(f"import -window {self.window.id} {path} 2>/dev/null")


def percentile(values, fraction):
    ordered = sorted(values)
    if not ordered:
        return 0.0
    index = min(len(ordered) - 1, max(0, int(round(fraction * len(ordered) + 0.5)) - 1))
    return ordered[index]


def main():
    window_id = int(sys.argv[1], 16)
    label = sys.argv[2] if len(sys.argv) > 2 else ""
    shots = os.environ.get("FREEZE_SHOTS")
    stop = multiprocessing.Event()
    results = multiprocessing.Queue()
    process = multiprocessing.Process(target=pinger, args=(window_id, stop, results))
    process.start()
    driver = Driver(window_id)
    L = json.loads(os.environ["FREEZE_LAYOUT"]) if "FREEZE_LAYOUT" in os.environ else LAYOUT

    def shot(name):
        if shots:
            driver.screenshot(os.path.join(shots, f"{label}-{name}.png"))

    driver.settle()
    # The last whole month: the current one has only its first days.
    driver.step("dashboard: previous month", lambda: driver.click(*L["previousMonth"]))
    for view in ("overview", "machineType", "operator"):
        driver.step(f"{view}: open the view", lambda: driver.click(*L["nav"][view]))
        shot(f"{view}-open")
        driver.step(f"{view}: select an ingredient", lambda: driver.click(*L["tile"]))
        shot(f"{view}-ingredient")
        if view != "overview":
            driver.step(f"{view}: choose a figure", lambda: driver.click(*L["figure"]))
            shot(f"{view}-figure")
        driver.step(f"{view}: scroll the detail", lambda: driver.wheel(*L["detail"], 15))
        shot(f"{view}-scrolled")
        driver.step(f"{view}: scroll back", lambda: driver.wheel(*L["detail"], 15, down=False))
    driver.step("operator: next month", lambda: driver.click(*L["nextMonth"]))
    driver.step("operator: select an ingredient", lambda: driver.click(*L["tile"]))
    driver.step("operator: previous month", lambda: driver.click(*L["previousMonth"]))
    shot("operator-previous-month")
    driver.step("operator: select an ingredient", lambda: driver.click(*L["tile"]))
    driver.step("operator: choose a figure", lambda: driver.click(*L["figure"]))
    # The month saved in each format through the save dialog: the file is made on the reading thread
    # before the dialog opens, then written where the name typed says.
    exports = os.environ.get("FREEZE_EXPORT_DIR")
    if exports:
        for kind, shortcut, extension in (("CSV", ("Control_L", "e"), "csv"),
                                          ("PDF", ("Control_L", "p"), "pdf"),
                                          ("workbook", ("Control_L", "Shift_L", "e"), "xlsx")):
            name = f"freeze-{kind.lower()}.{extension}"
            driver.step(f"operator: save as {kind}", lambda: driver.save(shortcut, name))
            if not os.path.exists(os.path.join(exports, name)):
                print(f"  {name} was not written in {exports}: {sorted(os.listdir(exports))}", file=sys.stderr,
                      flush=True)

    # The unusual refills, opened from the dashboard's home: in the current month (six months of
    # history), then in the first month the back office serves, where no pair has a history and every
    # one is compared with the other operators of its ingredient.
    driver.step("home: open", lambda: driver.click(*L["nav"]["home"]))
    driver.step("home: current month", lambda: driver.click(*L["nextMonth"]))
    driver.step("unusual: open the view (current month)", lambda: driver.click(*L["nav"]["unusual"]))
    shot("unusual-current-month")
    # The forecast of next month: the 24 months up to the current one read, and every ingredient's
    # forecast and track record worked out.
    driver.step("forecast: open the view (current month)", lambda: driver.click(*L["nav"]["forecast"]))
    shot("forecast-current-month")
    driver.step("home: open", lambda: driver.click(*L["nav"]["home"]))
    driver.step("home: first month served", lambda: driver.clicks(*L["previousMonth"], MONTHS_SERVED - 1))
    driver.step("unusual: open the view (first month)", lambda: driver.click(*L["nav"]["unusual"]))
    shot("unusual-first-month")

    stop.set()
    pairs = results.get()
    process.join()

    print(f"{'step':<40} {'pings':>6} {'worst ms':>9} {'p99 ms':>8}")
    worst_all = 0.0
    for name, start, end, settled in driver.steps:
        delays = [delay for sent, delay in pairs if start <= sent < end]
        worst = max(delays, default=0.0)
        worst_all = max(worst_all, worst)
        print(f"{name:<40} {len(delays):>6} {worst * 1000:>9.0f} {percentile(delays, 0.99) * 1000:>8.0f}"
              + ("" if settled else "  (did not settle)"))
    print(f"{'worst of all steps':<40} {'':>6} {worst_all * 1000:>9.0f}")
    if "FREEZE_STEPS" in os.environ:
        with open(os.environ["FREEZE_STEPS"], "w") as out:
            json.dump({"steps": [{"name": name, "start": start, "end": end} for name, start, end, _ in driver.steps],
                       "pings": pairs}, out)


# The demo back office serves the current month and the 23 before it.
MONTHS_SERVED = 24

# Where to click, in window coordinates, for the window at 1280×800 (see freeze_bench.sh).
LAYOUT = {
    "nav": {"home": [110, 190], "overview": [115, 236], "machineType": [128, 282], "operator": [110, 328],
            "unusual": [120, 374], "forecast": [96, 420]},
    "tile": [400, 316],
    "detail": [1000, 500],
    # The first row's second week on By Operator, its first week on By Machine Type (wider labels).
    "figure": [1040, 324],
    "previousMonth": [40, 612],
    "nextMonth": [210, 612],
}

if __name__ == "__main__":
    main()
