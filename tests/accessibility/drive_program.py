#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real program through the accessibility bus, as a screen reader or an automation
tool would: reads the status line, presses the buttons, answers the dialogs, gives the first
column its field through the menu of its heading, reads "Fertig", then checks the written file
and the settings file.

Usage: drive_program.py PROGRAM   (on a display, with an accessibility bus running)"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

SETTINGS = ("Name:\nVorname:2\nKontonummer:5\nBLZ:6\nStrasse:3\nOrt:4\nKommentar:\n"
            "Verwendungszweck:7\nSeparator:;\nIgnore:\nStartpos:Kontonummer\nBreite:\n"
            "Encoding:0\nIBAN:0\nCSV:0\nBereinigen:0\nZahlername:\nBetrag:\nErsteZeileDaten:0\n")
ADDRESSES = ("Adressliste Stand Januar\n"
             "Name;Vorname;Stra\xdfe;Ort;Kontonummer;BLZ;Zweck\n"
             "M\xfcller;J\xfcrgen;Hauptstra\xdf" "e 5;12345 Musterstadt;1234567890;10020030;Miete\n"
             "Kasse;;;;0;00000000;\n").encode("latin-1")
RECORD = ("CLIENT\tM\x9fller, J\x9frgen\t1234567890\t10020030\tHauptstra\xa7e 5\t"
          "12345 Musterstadt\t\tMiete\n").encode("latin-1")


def wait_for(what, find, seconds=20, give_up=False):
    """What `find` returns once it is something; after `seconds` the run ends, or with
    `give_up` None is returned."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # an object went away while being looked at: look again
            found = None
        if found:
            return found
        time.sleep(0.1)
    if give_up:
        return None
    sys.exit("nicht gefunden: " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "rezizeza-import":
            return app
    return None


def descendants(root):
    """Every object below `root`, except the preview's cells: a list may hold a million."""
    for child in root:
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_TABLE:
            yield from descendants(child)


def pumped():
    """Lets the bus deliver the events that came in; true."""
    while GLib.MainContext.default().iteration(False):
        pass
    return True


def find(root, predicate):
    return next((a for a in descendants(root) if predicate(a)), None)


def text_of(accessible):
    return accessible.name


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def button(root, *names):
    return find(root, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name.replace("&", "") in names)


def status_line(app):
    bar = find(app, lambda a: a.getRole() == pyatspi.ROLE_STATUS_BAR)
    return bar and find(bar, lambda a: a.getRole() == pyatspi.ROLE_LABEL)


def modal(app, role_names):
    for window in app:
        if window is not None and window.getRoleName() in role_names and window.getState().contains(pyatspi.STATE_VISIBLE):
            return window
    return None


def answer_file_dialog(app, path):
    dialog = wait_for("Dateidialog", lambda: modal(app, ("dialog", "file chooser")))
    edit = wait_for("Dateiname", lambda: find(
        dialog, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.getState().contains(pyatspi.STATE_EDITABLE)
        and a.getState().contains(pyatspi.STATE_FOCUSED)))
    edit.queryEditableText().setTextContents(path)
    press(wait_for("Dialogknopf", lambda: button(dialog, "Open", "Öffnen", "Save", "Speichern")))
    wait_for("Dialog zu", lambda: not modal(app, ("dialog", "file chooser")) or None)


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        config = os.path.join(folder, "config")
        os.mkdir(config)
        settings = os.path.join(config, "rezizeza-import.plist")
        with open(settings, "w", encoding="utf-8") as f:
            f.write(SETTINGS)
        addresses = os.path.join(folder, "adressen.csv")
        with open(addresses, "wb") as f:
            f.write(ADDRESSES)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=config, HOME=folder, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        process = subprocess.Popen([program], env=env, cwd=folder)
        try:
            app = wait_for("Programm auf dem Bus", application)
            status = wait_for("Statuszeile", lambda: status_line(app))
            assert text_of(status) == "Keine Datei ausgewählt", text_of(status)

            press(wait_for("Dateiknopf", lambda: button(app, "Adress-Datei auswählen")))
            answer_file_dialog(app, addresses)
            expected = ("4 Zeilen · 7 Spalten · Kopfzeile: Zeile 2 · 1 Empfänger · "
                        "1 übersprungen (BLZ 00000000)")
            wait_for("Zählung: " + expected, lambda: text_of(status_line(app)) == expected)

            # Column 1 holds the names: said through the menu a click on its heading opens.
            # Popup menus are no child of the program on the bus: a screen reader meets them
            # by their events.
            table = find(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
            heading = wait_for("Überschrift 1", lambda: find(
                table, lambda a: a.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER and a.name == "1"))
            shown = []
            listener = lambda event: shown.append(event.source)
            pyatspi.Registry.registerEventListener(listener, "object:state-changed:showing",
                                                   "window:create", "object:children-changed")
            # A click that a busy machine delivers before the list has settled opens nothing:
            # then it is given again, at the heading's place as it is now.
            menu = None
            for attempt in range(3):
                x, y, width, height = heading.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, "b1c")
                menu = wait_for("Spaltenmenü", lambda: pumped() and next(
                    (a for a in shown if a is not None and a.name == "Spalte 1 liefert"), None)
                    or None, seconds=8 if attempt < 2 else 20, give_up=attempt < 2)
                if menu:
                    break
            pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:showing",
                                                     "window:create", "object:children-changed")
            items = [a.name for a in descendants(menu) if a.getRole() != pyatspi.ROLE_SEPARATOR]
            assert items[:8] == ["Name", "Vorname", "Kontonummer", "BLZ", "Straße", "Ort",
                                 "Kommentar", "Verwendungszweck"], items
            assert items[-1] == "Keinem Feld", items
            press(find(menu, lambda a: a.name == "Name"))
            wait_for("Spalte 1 als Name", lambda: "1 · Name" in [
                h.name for h in descendants(table) if h.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER] or None)

            # The clean list: the status line counts what it leaves out, the "Empfänger" view
            # says why, line by line. The one address has a bank code no bank has.
            clean = find(app, lambda a: a.getRole() == pyatspi.ROLE_CHECK_BOX
                         and a.name == "Empfängerliste bereinigen")
            press(clean)
            cleaned = ("4 Zeilen · 7 Spalten · Kopfzeile: Zeile 2 · 0 Empfänger · "
                       "1 übersprungen (BLZ 00000000) · 1 ungültig")
            wait_for("Zählung: " + cleaned, lambda: text_of(status_line(app)) == cleaned or None)
            press(wait_for("Ansicht Empfänger", lambda: find(
                app, lambda a: a.getRole() == pyatspi.ROLE_PAGE_TAB and a.name == "Empfänger")))
            reasons = ["Ausgelassen: erster Datensatz ab der Kopfzeile",
                       "Ausgelassen: BLZ unbekannt", "Ausgelassen: BLZ 00000000"]
            wait_for("Gründe in der Empfänger-Ansicht", lambda: all(
                r in [c.name for c in descendants(table) if c.getRole() == pyatspi.ROLE_TABLE_CELL]
                for r in reasons) or None)
            lines = [h.name for h in descendants(table) if h.getRole() == pyatspi.ROLE_TABLE_ROW_HEADER]
            assert lines[:3] == ["Zeile 2", "Zeile 3", "Zeile 4"], lines
            press(find(app, lambda a: a.getRole() == pyatspi.ROLE_PAGE_TAB and a.name == "Datei"))
            press(clean)
            wait_for("Zählung: " + expected, lambda: text_of(status_line(app)) == expected or None)

            press(button(app, "REZIZEZA.TAB speichern"))
            answer_file_dialog(app, os.path.join(folder, "REZIZEZA.TAB"))
            box = wait_for("Fertig", lambda: modal(app, ("alert", "dialog")))
            texts = [text_of(a) for a in descendants(box) if a.getRole() == pyatspi.ROLE_LABEL]
            assert "Fertig" in texts, texts
            details = "1 Empfänger geschrieben, 1 Zeile übersprungen (BLZ 00000000)\n" \
                      "Gespeichert als " + os.path.join(folder, "REZIZEZA.TAB")
            assert details in texts, texts
            press(button(box, "OK"))
            assert process.wait(timeout=20) == 0
        finally:
            if process.poll() is None:
                process.kill()
        with open(os.path.join(folder, "REZIZEZA.TAB"), "rb") as f:
            assert f.read() == RECORD
        with open(settings, encoding="utf-8") as f:
            kept = f.read()
        # The chosen field is kept; the last line is the window's place.
        assert kept.startswith(SETTINGS.replace("Name:\n", "Name:1\n")), kept
        assert kept[len(SETTINGS) + 1:].startswith("Fenster:"), kept
    print("AT-SPI: Statuszeile, Knöpfe, Spaltenmenü, Empfänger-Ansicht, Fertig, Datei und "
          "Einstellungen stimmen")


if __name__ == "__main__":
    main()
