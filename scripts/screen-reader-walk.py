#!/usr/bin/python3
"""A screen reader's walk through Vorimo over AT-SPI (run by screen-reader-walk.sh).

Everything goes through the accessible tree: nodes are found by role and name, pressed through
their Action interface, typed into through EditableText. Events the program sends are heard
through an AT-SPI event listener, as a screen reader hears them. Prints each step and what was
heard; exits 1 at the first step that fails.
"""

import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

SECRET = "QZ7XJ9KV"
heard = []


def say(text):
    print(text, flush=True)


def fail(text):
    say("FAILED: " + text)
    sys.exit(1)


def on_event(event):
    try:
        source = event.source
        role = source.getRoleName() if source else ""
        name = source.name if source else ""
    except Exception:  # a node gone while the event travelled
        role, name = "", ""
    data = event.any_data if isinstance(event.any_data, str) else ""
    heard.append((event.type, role, name, data))


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(find, what, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        pump(0.1)
    fail("no " + what + " within %d s" % seconds)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def find(root, role, name=None, contains=None, visible=True):
    for node in walk(root):
        try:
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if contains is not None and contains not in node.name:
                continue
            if visible and not showing(node):
                continue
            return node
        except Exception:
            continue
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "Toggle", "toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    fail("%s '%s' offers no press (%s)" % (node.getRoleName(), node.name, names))


def app_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            frame = app.getChildAtIndex(j)
            if frame is not None and frame.getRoleName() == "frame" and frame.name == "Vorimo: Group Savings":
                return frame
    return None


def main():
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:state-changed", "object:text-changed",
        "focus:")

    frame = wait_for(app_frame, 'frame named "Vorimo: Group Savings"')
    say('window: a %s named "%s"' % (frame.getRoleName(), frame.name))
    # No window manager runs under Xvfb: the keyboard focus is given to the window as one would,
    # so that Qt counts it active and tells of focus.
    if shutil.which("xdotool"):
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vorimo: Group Savings$",
                        "windowfocus"], check=False, capture_output=True)
        pump(0.5)
        say("window: active: %s" % frame.getState().contains(pyatspi.STATE_ACTIVE))

    # Sign-in screen: a typed password leaves the program only as masking characters.
    password = wait_for(lambda: find(frame, "password text", "Password"), "password field")
    say('sign-in: a "%s" named "%s"' % (password.getRoleName(), password.name))
    del heard[:]
    password.queryEditableText().insertText(0, SECRET, len(SECRET))
    pump(1)
    password.queryEditableText().deleteText(0, 3)
    pump(1)
    told = [e for e in heard if e[0].startswith("object:text-changed")]
    say("sign-in: %d text events while a password was typed and cut, carrying %s"
        % (len(told), sorted({e[3] for e in told})))
    if not told:
        fail("no text events for the typed password")
    for e in told:
        if any(c in e[3] for c in SECRET):
            fail("a text event carried the password in clear: %r" % (e,))
    text = password.queryText()
    contents = text.getText(0, -1)
    say("sign-in: the password field's text reads %r (%d characters)" % (contents, text.characterCount))
    if any(c in contents for c in SECRET):
        fail("the text interface gives the password")
    eye = find(frame, "check box", "Show password")
    if eye is None:
        fail('no "Show password" check box')
    say('sign-in: "Show password" is a %s, checked: %s'
        % (eye.getRoleName(), eye.getState().contains(pyatspi.STATE_CHECKED)))
    password.queryEditableText().setTextContents("")

    treasurer = wait_for(lambda: find(frame, "push button", "As treasurer"), '"As treasurer" button')
    press(treasurer)
    say('sign-in: pressed "As treasurer"')

    record = wait_for(lambda: find(frame, "push button", "Record savings"), '"Record savings" on the home')
    say('home: found "%s" (%s)' % (record.name, record.getRoleName()))
    tabs = [n for n in walk(frame) if n.getRoleName() == "page tab" and showing(n)]
    say("home: page tabs %s" % [(t.name, t.getState().contains(pyatspi.STATE_SELECTED)) for t in tabs])
    del heard[:]
    press(record)

    # The sheet's dialog goes unnamed while the heading that names it holds the focus (the title is
    # said once): it is found by that heading.
    def record_sheet():
        for node in walk(frame):
            try:
                if node.getRoleName() == "dialog" and showing(node) and \
                        find(node, "heading", "Record savings") is not None:
                    return node
            except Exception:
                continue
        return None

    dialog = wait_for(record_sheet, '"Record savings" dialog')
    say('sheet: a %s titled "Record savings" (named "%s" now), modal: %s'
        % (dialog.getRoleName(), dialog.name, dialog.getState().contains(pyatspi.STATE_MODAL)))
    pump(0.5)
    focused = [e for e in heard if e[0].startswith("focus") or e[0] == "object:state-changed:focused"]
    if focused:
        say('sheet: focus landed on a %s named "%s"' % (focused[-1][1], focused[-1][2]))
    else:
        # Without a window manager the window may never be active, and Qt then tells of no focus.
        holders = [n for n in walk(dialog) if n.getState().contains(pyatspi.STATE_FOCUSED)]
        say("sheet: no focus event heard (window active: %s); focused now: %s"
            % (frame.getState().contains(pyatspi.STATE_ACTIVE),
               [(n.getRoleName(), n.name) for n in holders]))
    if find(frame, "push button", "Loan repayment") is not None:
        fail("the page below the sheet is still in reach")
    say("sheet: the page below is out of reach")

    member = wait_for(lambda: find(dialog, "combo box", "Member"), '"Member" combo box')
    choices = [member.getChildAtIndex(i) for i in range(member.childCount)]
    say('sheet: "Member" offers %d choices, first %r' % (len(choices), choices[0].name if choices else None))
    if not choices:
        fail("the member drop-down offers nothing")
    press(choices[0])
    pump(0.5)
    say('sheet: chose "%s"; the combo box reads "%s"' % (choices[0].name, member.name))

    amount = wait_for(lambda: find(dialog, "text", "Amount"), '"Amount" field')
    amount.queryEditableText().setTextContents("1500")
    pump(0.3)
    say('sheet: typed 1500 into "Amount"; it reads %r' % amount.queryText().getText(0, -1))

    save = wait_for(lambda: find(dialog, "push button", "Save savings"), '"Save savings" button')
    del heard[:]
    press(save)
    say('sheet: pressed "Save savings"')

    def announced():
        for e in heard:
            if e[1] in ("notification", "alert") and e[2] == "Savings recorded.":
                return e
        return None

    event = wait_for(announced, 'announcement of "Savings recorded."', 10)
    say('heard: %s from a %s named "%s"' % (event[0], event[1], event[2]))
    wait_for(lambda: None if find(frame, "dialog", "Record savings") else True, "sheet to close", 10)
    say("sheet: closed")
    say("walk: done")


if __name__ == "__main__":
    main()
