"""Reads a running program's accessibility tree over AT-SPI, as a screen reader does.

    atspi_tree.py wait-bus SECONDS
        waits until the accessibility bus answers.
    atspi_tree.py expect APPLICATION SECONDS [--named ROLE,...] EXPECTATION...
        waits until the application is on the bus and every expectation holds somewhere in its
        tree. An expectation is ROLE|NAME or ROLE|NAME|STATE or ROLE|NAME|STATE|DESCRIPTION: NAME
        and DESCRIPTION are regular expressions that must match whole, STATE is showing, hidden,
        focused (the object that has the keyboard focus), checked or unchecked (showing, and
        checked or not) or any. --named: every showing object of these roles has a name.

Exits with 0 when all holds, 1 with what is missing and the tree as last read, 2 on bad usage.
"""

import re
import sys
import time

try:
    import pyatspi
except ImportError:
    print("FAILED: python3-pyatspi is missing (scripts/install-deps.sh --test installs it)",
          file=sys.stderr)
    sys.exit(1)


class Node:
    def __init__(self, role, name, description, showing, checked, children, focused=False):
        self.role = role
        self.name = name
        self.description = description
        self.showing = showing
        self.checked = checked
        self.children = children
        self.focused = focused

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def dump(self, depth=0):
        state = "showing" if self.showing else "hidden"
        if self.focused:
            state += " focused"
        if self.checked:
            state += " checked"
        line = f"{'  ' * depth}{self.role} {self.name!r} {state}"
        if self.description:
            line += f" description={self.description!r}"
        lines = [line]
        for child in self.children:
            lines.extend(child.dump(depth + 1))
        return lines


def read(accessible, depth=0):
    # Names and states change while the program runs: read them afresh every time.
    accessible.clearCache()
    children = []
    if depth < 30:
        for index in range(accessible.childCount):
            child = accessible.getChildAtIndex(index)
            if child is not None:
                children.append(read(child, depth + 1))
    states = accessible.getState()
    return Node(accessible.getRoleName(), accessible.name or "", accessible.description or "",
                states.contains(pyatspi.STATE_SHOWING), states.contains(pyatspi.STATE_CHECKED),
                children, states.contains(pyatspi.STATE_FOCUSED))


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clearCache()
    names = []
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None:
            continue
        names.append(application.name)
        if application.name == name and application.childCount > 0:
            return application, names
    return None, names


def parse(text):
    fields = text.split("|")
    if len(fields) < 2 or len(fields) > 4:
        raise ValueError(f"bad expectation {text!r}")
    role, name = fields[0], re.compile(fields[1])
    state = fields[2] if len(fields) > 2 else "any"
    if state not in ("showing", "hidden", "focused", "any", "checked", "unchecked"):
        raise ValueError(f"bad state in {text!r}")
    description = re.compile(fields[3]) if len(fields) > 3 else None
    return text, role, name, state, description


def holds(node, expectation):
    _, role, name, state, description = expectation
    shown = {"showing": True, "hidden": False, "checked": True, "unchecked": True}
    return (node.role == role and name.fullmatch(node.name) is not None and
            (state == "any" or (node.focused if state == "focused" else
                                node.showing == shown[state])) and
            (state not in ("checked", "unchecked") or node.checked == (state == "checked")) and
            (description is None or description.fullmatch(node.description) is not None))


def problems(tree, expectations, named_roles):
    found = []
    nodes = list(tree.walk())
    for expectation in expectations:
        if not any(holds(node, expectation) for node in nodes):
            found.append(f"nothing matches {expectation[0]}")
    for node in nodes:
        if node.role in named_roles and node.showing and not node.name:
            found.append(f"a showing {node.role} has no name")
    return found


def wait_bus(seconds):
    deadline = time.monotonic() + seconds
    error = None
    while time.monotonic() < deadline:
        try:
            pyatspi.Registry.getDesktop(0).childCount
            return 0
        except Exception as caught:  # the bus or its registry is still starting
            error = caught
        time.sleep(0.2)
    print(f"FAILED: the accessibility bus did not answer in {seconds} s: {error}", file=sys.stderr)
    return 1


def expect(application_name, seconds, arguments):
    named_roles = set()
    if arguments[:1] == ["--named"]:
        named_roles = set(arguments[1].split(","))
        arguments = arguments[2:]
    expectations = [parse(text) for text in arguments]
    deadline = time.monotonic() + seconds
    tree, missing, names = None, ["the application never appeared"], []
    while time.monotonic() < deadline:
        try:
            application, names = find_application(application_name)
            if application is not None:
                tree = read(application)
                missing = problems(tree, expectations, named_roles)
                if not missing:
                    return 0
        except Exception as caught:  # a window closed while it was read: read again
            missing = [f"reading failed: {caught}"]
        time.sleep(0.2)
    print(f"FAILED: {application_name} over AT-SPI after {seconds} s:", file=sys.stderr)
    for problem in missing:
        print(f"  {problem}", file=sys.stderr)
    if tree is None:
        print(f"  applications on the bus: {names}", file=sys.stderr)
    else:
        print("the tree as last read:", file=sys.stderr)
        print("\n".join(tree.dump()), file=sys.stderr)
    return 1


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "wait-bus":
            return wait_bus(float(argv[2]))
        if len(argv) >= 4 and argv[1] == "expect":
            return expect(argv[2], float(argv[3]), argv[4:])
    except ValueError as error:
        print(f"usage: {error}", file=sys.stderr)
        return 2
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
