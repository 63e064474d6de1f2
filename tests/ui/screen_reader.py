"""Reads the running program through the accessibility bus, as a screen reader does, while
the keyboard alone drives it (xdotool): the three tool windows opened from the menu with F10,
the add dialog from the list's context menu with Shift+F10, a box from Enter in an empty link
field. Prints one line per check and exits 1 when one fails."""
import subprocess
import sys
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

failures = 0


def check(name, ok, detail=""):
    global failures
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else ": " + detail))
    failures += 0 if ok else 1


def keys(*names):
    for n in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", n], check=True)
        time.sleep(0.25)


def children(o):
    for i in range(o.get_child_count()):
        c = o.get_child_at_index(i)
        if c is not None:
            yield c


def walk(o):
    yield o
    for c in children(o):
        yield from walk(c)


def wait_for(find, seconds=8):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    return None


def application():
    desktop = Atspi.get_desktop(0)
    for a in children(desktop):
        if a.get_name() == "vandrel":
            return a
    return None


def top_levels(role):
    app = application()
    return [w for w in children(app)] if app and role is None else \
        [w for w in children(app) if w.get_role_name() == role] if app else []


# What a user can act on or read, and so must be named.
NAMED = {"push button", "text", "table", "combo box", "label", "list", "menu item",
         "check box", "entry", "page tab"}


def unnamed(root):
    return [o.get_role_name() for o in walk(root)
            if o.get_role_name() in NAMED and not (o.get_name() or "").strip()]


app = wait_for(application)
check("the program is on the bus", app is not None)
if not app:
    sys.exit(1)
main = wait_for(lambda: next(iter(top_levels("frame")), None))

# F10 opens the programs menu; its first entry opens the file translator, its third the
# subtitle tool.
for downs in (1, 3):
    keys("F10", *(["Down"] * downs), "Return")
tabs = wait_for(lambda: [o for o in walk(main) if o.get_role_name() == "page tab"]
                if len([o for o in walk(main) if o.get_role_name() == "page tab"]) >= 3 else None)
check("the keyboard opens all three tools", tabs is not None and len(tabs) >= 3,
      str([t.get_name() for t in tabs or []]))
for tab in tabs or []:
    missing = unnamed(tab)
    check("every control of %s named" % tab.get_name(), not missing, str(missing))

# Enter in the subtitle tool's empty link field: an alert that holds its message.
subtitles = [t for t in tabs or [] if "SubTitle" in (t.get_name() or "")]
field = next((o for o in walk(subtitles[0]) if o.get_role_name() == "text"), None) \
    if subtitles else None
if field:
    field.get_component_iface().grab_focus()
    time.sleep(0.3)
    keys("Return")
    alert = wait_for(lambda: next(iter(top_levels("alert")), None))
    check("a box is an alert", alert is not None)
    if alert:
        labels = [o.get_name() for o in walk(alert) if o.get_role_name() == "label"]
        buttons = [o.get_name() for o in walk(alert) if o.get_role_name() == "push button"]
        check("its labels hold its message",
              any("أنت لم تضع رابطا" in (l or "") for l in labels), str(labels))
        check("its button is Arabic", buttons == ["موافق"], str(buttons))
        keys("Return")
        check("Enter closes it", wait_for(lambda: not top_levels("alert")) is not None)
else:
    check("the link field is on the bus", False)

# Shift+F10 on the text translator's list, then its first entry: the add dialog.
text_tab = [t for t in tabs or [] if t.get_name() == "مترجم النصوص"]
table = next((o for o in walk(text_tab[0]) if o.get_role_name() == "table"), None) \
    if text_tab else None
if table:
    # Its page brought to the front, as a click on its tab would, then the focus on the list.
    tab_list = text_tab[0].get_parent()
    tab_list.get_selection_iface().select_child(text_tab[0].get_index_in_parent())
    time.sleep(0.5)
    table.get_component_iface().grab_focus()
    time.sleep(0.3)
    keys("shift+F10", "Down", "Return")
    add_dialog = lambda: next((w for w in top_levels(None) if w.get_name() == "إضافة لغة"), None)
    dialog = wait_for(add_dialog)
    check("Shift+F10 and the menu reach the add dialog", dialog is not None,
          str([(w.get_role_name(), w.get_name()) for w in top_levels(None)]))
    if dialog:
        missing = unnamed(dialog)
        check("every control of the add dialog named", not missing, str(missing))
        keys("Escape")
        check("Escape closes it", wait_for(lambda: add_dialog() is None) is not None)
else:
    check("the text translator's list is on the bus", False)

sys.exit(1 if failures else 0)
