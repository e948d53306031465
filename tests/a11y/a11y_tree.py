#!/usr/bin/python3
"""Walks Pellmore's accessibility tree over AT-SPI and reports every interactive object that shows on
screen without a name.

Interactive: an object that can take the keyboard focus or that offers an action (press, increase...)
other than the "SetFocus" that Qt gives every item.
An icon-font glyph is no name: it is what Qt exposes for a symbol button that was given none.

Usage: a11y_tree.py LANGUAGE OUT_DIR
Drives the running application through AT-SPI actions only (no pointer, no keys), on the last
whole month: the dashboard, then each analysis view with its first ingredient selected. Exit status 0 when every such object is named.
"""
import sys
import time

import pyatspi

# The views of the sidebar, by their name in each language, and whether they are analyses; then the
# other entries of the sidebar.
VIEWS = {
    "en": [("Dashboard", False), ("Consumption", True), ("By Machine Type", True), ("By Operator", True),
           ("Unusual refills", False), ("Forecast", False)],
    "fr": [("Tableau de bord", False), ("Consommation", True), ("Par type de machine", True),
           ("Par opérateur", True), ("Remplissages inhabituels", False), ("Prévisions", False)],
}
OTHER_ENTRIES = {"About", "Logout", "À propos", "Déconnexion"}
# The views whose data is a list of rows rather than an ingredient panel and its detail.
LIST_VIEWS = {"Unusual refills", "Remplissages inhabituels", "Forecast", "Prévisions"}
SIDEBAR_ROLES = (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB)


def is_glyph(text):
    return any(0xE000 <= ord(c) <= 0xF8FF for c in text)


def app_root(timeout=30):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.time() + timeout
    while time.time() < end:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and (app.name or "").lower().startswith("pellmore"):
                return app
        time.sleep(0.2)
    raise SystemExit("FAIL: no application named pellmore on the accessibility bus")


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


# Qt offers "SetFocus" on every item, labels included: it makes nothing interactive by itself.
PASSIVE_ACTIONS = {"SetFocus"}


# Scroll bars are left out: AT-SPI gives their orientation and position, which is what a screen
# reader says of them, and the keyboard scrolls the content itself (the focused item stays in sight).
UNNAMED_ROLES = {pyatspi.ROLE_SCROLL_BAR}


# Texts, pictures and plain containers: Qt may call them focusable, but they take no input.
PASSIVE_ROLES = {pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC, pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER,
                 pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON, pyatspi.ROLE_SEPARATOR}


# Chosen with the keyboard through the table that holds them, so never focusable themselves.
CHOOSABLE_ROLES = {pyatspi.ROLE_TABLE_CELL}


def interactive(node):
    role = node.getRole()
    if role in UNNAMED_ROLES:
        return False
    if role in CHOOSABLE_ROLES:
        return True
    if set(actions(node)) - PASSIVE_ACTIONS:
        return True
    return node.getState().contains(pyatspi.STATE_FOCUSABLE) and role not in PASSIVE_ROLES


def path_of(node):
    parts = []
    while node is not None and len(parts) < 6:
        parts.append(f"{node.getRoleName()}:{node.name!r}")
        node = node.parent
    return " < ".join(parts)


def unnamed(root):
    found = []
    checked = 0
    roles = {}
    for node in walk(root):
        try:
            if not showing(node) or not interactive(node):
                continue
        except Exception:
            continue
        checked += 1
        roles[node.getRoleName()] = roles.get(node.getRoleName(), 0) + 1
        name = (node.name or "").strip()
        if not name or is_glyph(name):
            found.append(path_of(node))
    return checked, roles, found


def find(root, roles, name, accept=lambda node: True):
    for node in walk(root):
        try:
            if node.getRole() in roles and node.name == name and showing(node) and accept(node):
                return node
        except Exception:
            continue
    return None


def press(node):
    """Presses a control through its accessible action, as a screen reader, a switch or voice
    control would: every control that can be clicked offers Press."""
    names = actions(node)
    if "Press" not in names:
        raise SystemExit(f"FAIL: {path_of(node)} offers no Press ({names})")
    node.queryAction().doAction(names.index("Press"))


def wait_for(predicate, what, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = predicate()
        if found:
            return found
        time.sleep(0.3)
    raise SystemExit(f"FAIL: {what}")


def first_tile(root, language):
    entries = {name for name, _ in VIEWS[language]} | OTHER_ENTRIES
    for node in walk(root):
        try:
            if node.getRole() == pyatspi.ROLE_LIST_ITEM and showing(node) and node.name not in entries:
                return node
        except Exception:
            continue
    return None


# The month buttons' names start with these: "Go to March 2026".
GO_TO = {"en": "Go to ", "fr": "Aller à "}


def previous_month_button(root, language):
    """The month selector's enabled button that goes back: the one forward is disabled on the running
    month, and both are named "Go to <month>"."""
    for node in walk(root):
        try:
            if (node.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(node)
                    and (node.name or "").startswith(GO_TO[language])
                    and node.getState().contains(pyatspi.STATE_ENABLED)):
                return node
        except Exception:
            continue
    return None


def main():
    language = sys.argv[1]
    root = app_root()
    failures = []
    # The running month may have no working day yet (the first days of January), and so no unusual
    # refill to list: the views are walked on the last whole month.
    back = wait_for(lambda: previous_month_button(root, language), "no button to the previous month")
    shown = back.name
    press(back)
    wait_for(lambda: (previous_month_button(root, language) or back).name != shown,
             f"{shown!r} did not go back a month")
    for view, analysis in VIEWS[language]:
        # The window's page is a page tab named like the first entry, and it is not pressed.
        entry = wait_for(lambda: find(root, SIDEBAR_ROLES, view, lambda node: "Press" in actions(node)),
                         f"no sidebar entry {view!r} that can be pressed")
        press(entry)
        stage = view
        if analysis:
            tile = wait_for(lambda: first_tile(root, language), f"{view}: no ingredient tile appeared", timeout=30)
            tile_name = tile.name
            press(tile)
            # The detail shows: its grid or chart is in the tree.
            wait_for(lambda: find_role(root, (pyatspi.ROLE_TABLE, pyatspi.ROLE_CHART)),
                     f"{view}: no detail after selecting {tile_name!r}")
            time.sleep(1.0)
            stage = f"{view}, {tile_name} selected"
        elif view in LIST_VIEWS:
            row = wait_for(lambda: first_tile(root, language), f"{view}: no row appeared", timeout=60)
            time.sleep(1.0)
            stage = f"{view}, first row {row.name!r}"
        else:
            time.sleep(1.0)
        checked, roles, found = unnamed(root)
        counts = ", ".join(f"{n} {r}" for r, n in sorted(roles.items()))
        print(f"{language} / {stage}: {checked} interactive objects ({counts}), {len(found)} without a name")
        failures += [f"{language} / {stage}: {p}" for p in found]
    for failure in failures:
        print("UNNAMED:", failure)
    return 1 if failures else 0


def find_role(root, roles):
    for node in walk(root):
        try:
            if node.getRole() in roles and showing(node):
                return node
        except Exception:
            continue
    return None


if __name__ == "__main__":
    sys.exit(main())
