#!/usr/bin/python3
# A native Wayland window for the test desktop that fills its output and
# reports on standard output what reaches it: "ready", then one line per
# event, "click X Y" (surface coordinates) and "key NAME" (the keysym name).
import os

os.environ["GDK_BACKEND"] = "wayland"

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def report(line):
    print(line, flush=True)


def on_press(_widget, event):
    report(f"click {round(event.x)} {round(event.y)}")
    return True


def on_key(_widget, event):
    report(f"key {Gdk.keyval_name(event.keyval)}")
    return True


# Ready once it has the keyboard: typing before that would go nowhere.
def on_first_focus(widget, _event):
    widget.disconnect_by_func(on_first_focus)
    report("ready")
    return False


def on_draw(_widget, cairo):
    # A solid pattern a screenshot tells apart from the pet's transparency.
    cairo.set_source_rgb(0.18, 0.45, 0.70)
    cairo.paint()
    return False


GLib.set_prgname("plumwick-native-target")
window = Gtk.Window(title="native target")
window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK | Gdk.EventMask.KEY_PRESS_MASK)
window.connect("button-press-event", on_press)
window.connect("key-press-event", on_key)
window.connect("draw", on_draw)
window.connect("destroy", Gtk.main_quit)
window.connect("focus-in-event", on_first_focus)
window.set_app_paintable(True)
window.show_all()
Gtk.main()
