#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program's accessible tree through AT-SPI, as a screen reader does, and presses
# "далее" on the title through it; the program runs with reports on, so the pupil's name window is met. Exit 0: passed; 1: failed; 77: the accessibility bus is not usable.
import sys
import time

try:
    import pyatspi
except Exception as e:  # the package is missing, or its typelib
    print(f"SKIP: python3-pyatspi cannot be imported ({e})")
    sys.exit(77)


def fail(text):
    print(f"FAIL: {text}")
    sys.exit(1)


def children(o):
    try:
        return [o.getChildAtIndex(i) for i in range(o.childCount)]
    except Exception:
        return []


def walk(o):
    yield o
    for c in children(o):
        if c is not None:
            yield from walk(c)


def actions(o):
    try:
        a = o.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def press(o):
    a = o.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == "Press":
            a.doAction(i)
            return
    fail(f"'{o.name}' has no Press action")


def until(what, seconds, check):
    end = time.time() + seconds
    while time.time() < end:
        found = check()
        if found:
            return found
        time.sleep(0.1)
    fail(what)


try:
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.childCount
except Exception as e:
    print(f"SKIP: the accessibility bus does not answer ({e})")
    sys.exit(77)


def the_program():
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app is not None and app.name == "lab2":
            return app
    return None


app = until("the program on the accessibility bus", 15, the_program)


def frame(name):
    def look():
        for f in children(app):
            if f is not None and f.name == name and f.getState().contains(pyatspi.STATE_SHOWING):
                return f
        return None
    return look


def named(root, role, name):
    for o in walk(root):
        if o.getRoleName() == role and o.name == name:
            return o
    return None


checked = 0


def expect(root, role, name, acts=()):
    global checked
    o = named(root, role, name)
    if o is None:
        have = sorted({(x.getRoleName(), x.name) for x in walk(root) if x.name})
        fail(f"no {role} '{name}' in '{root.name}'; it holds {have}")
    for a in acts:
        if a not in actions(o):
            fail(f"{role} '{name}' has no action {a}: {actions(o)}")
    checked += 1
    return o


lab = until("the lab window 'Лабораторная работа №2'", 10, frame("Лабораторная работа №2"))
if lab.getRoleName() != "frame":
    fail(f"the lab window is a {lab.getRoleName()}, not a frame")


# Every full screen is a page of the lab window; only the one on top shows, the covered ones are not read.
def screen(name):
    def look():
        shown = [c for c in children(lab) if c is not None and c.getState().contains(pyatspi.STATE_SHOWING)]
        return shown[0] if len(shown) == 1 and shown[0].name == name else None
    return look


title = until("the title as the one page showing", 10, screen("Лабораторная работа №2"))
expect(title, "label", "Лабораторная работа №2")
expect(title, "label", "учитель Ундрин Е.П.")
expect(title, "push button", "выход", ["Press"])
dalee = expect(title, "push button", "далее", ["Press"])
for o in walk(title):
    if o.getRoleName() == "push button" and not o.name:
        fail("an unnamed push button on the title")

# "далее" pressed through AT-SPI opens the goals, as a click does.
press(dalee)
goals = until("the goals window after pressing 'далее' through AT-SPI", 10, screen("Цели работы"))
expect(goals, "label", "Цель работы:")
expect(goals, "push button", "назад", ["Press"])
press(expect(goals, "push button", "далее", ["Press"]))
equipment = until("the equipment window", 10, screen("Оборудование"))
press(expect(equipment, "push button", "далее", ["Press"]))
report = until("the report-layout window", 10, screen("Оформление работы"))
press(expect(report, "push button", "далее", ["Press"]))
plan = until("the work plan window", 10, screen("План работы"))
expect(plan, "label", "План работы:")
expect(plan, "push button", "начать сначала", ["Press"])
links = [o for o in walk(plan) if o.getRoleName() == "push button" and o.name == "выполнить"]
if len(links) != 5:
    fail(f"{len(links)} stage links 'выполнить' on the work plan, not five")
if "собрать установку" not in links[0].description:
    fail(f"the first stage link is described as '{links[0].description}'")
# A refused stage link: the message window comes up as a dialog of its own, read with its text, and
# its "далее" closes it.
press(links[1])
message = until("the message window after the refused stage 2", 10, frame("Сообщение"))
if message.getRoleName() != "dialog":
    fail(f"the message window is a {message.getRoleName()}, not a dialog")
if "Не выполнен предыдущий этап" not in message.description:
    fail(f"the message window reads '{message.description}'")
press(expect(message, "push button", "далее", ["Press"]))
until("the message window closed by its 'далее'", 10, lambda: frame("Сообщение")() is None)
press(links[0])
# Reports are on: the pupil's name window comes before stage 1; its fields are filled and "далее"
# pressed through AT-SPI.
pupil = until("the pupil's name window 'Ученик'", 10, frame("Ученик"))
if pupil.getRoleName() != "dialog":
    fail(f"the pupil's name window is a {pupil.getRoleName()}, not a dialog")
for field, text in (("Фамилия и имя", "Иванов Иван"), ("Класс", "9Б")):
    expect(pupil, "text", field).queryEditableText().setTextContents(text)
press(expect(pupil, "push button", "далее", ["Press"]))
bench = until("the bench in stage 1", 10, screen("Этап 1: установка лотка"))
expect(bench, "spin button", "лоток с шариком: высота над столом")
expect(bench, "text", "время падения шарика, с")
expect(bench, "push button", "вызов калькулятора", ["Press"])
# The stage is marked on the work plan, and a screen reader reads the mark.
until("the first stage link read as 'готово'", 10,
      lambda: any(o.getRoleName() == "push button" and o.name == "готово" for o in walk(plan)))
slider = named(bench, "spin button", "лоток с шариком: высота над столом")
if slider.queryValue().currentValue != 0:
    fail(f"the chute's height reads {slider.queryValue().currentValue} mm at the table")

# The calculator from its link; its keys pressed through AT-SPI, its display read after each.
press(expect(bench, "push button", "вызов калькулятора", ["Press"]))
calc = until("the calculator window", 10, frame("Калькулятор"))
if calc.getRoleName() != "dialog":
    fail(f"the calculator is a {calc.getRoleName()}, not a dialog")
display = expect(calc, "text", "индикатор")
root = expect(calc, "push button", "√", ["Press"])
if not root.description:
    fail("the key √ has no description")


def display_reads(text):
    def look():
        t = display.queryText()
        return t.getText(0, t.characterCount) == text
    return look


for key, shown in (("4", "4"), ("9", "49"), ("√", "7")):
    press(expect(calc, "push button", key, ["Press"]))
    until(f"the display reading {shown} after the key {key}", 10, display_reads(shown))
print(f"PASS: AT-SPI: {checked} named controls with their roles and actions, 'далее' and calculator keys pressed through AT-SPI")
