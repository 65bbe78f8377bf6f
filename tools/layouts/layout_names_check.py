#!/usr/bin/env python3
"""Compares a screen layout's widget names with the names its screen's code
binds and paints, both ways:
  - every name the code writes ("gui_..." literals, and formats such as
    "gui_x_%02d_name" or a literal completed with a number) must name a
    widget of the layout (a format: at least one);
  - every widget of the layout must be painted by the code (its name
    written there, whole or by a format) or bound: subscribed to an event
    whose handler key the code binds (Bind("key", ...));
  - every handler key the code binds must be called by a widget of the
    layout (a handler no widget reaches is a control the player lacks).
A widget the code only reaches as the parent of others counts as painted
when the code names it; a place that only holds widgets the code paints
or binds (a frame their offsets are taken in) counts with them. Exit status 1 with a line for each name that fails.
    layout_names_check.py <layout.xml> <prefix> <source>... [--also <source>...]
The sources after --also (another object that paints into the screen, the
chat panel, say) add names written, not handler keys. <prefix> keeps the names of the screen's own (e.g. "gui_club"); names of
other screens or of the global panels the code touches are not compared.
"""
import re
import sys


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    layout, prefix, sources = argv[1], argv[2], argv[3:]
    also = []
    if "--also" in sources:
        at = sources.index("--also")
        sources, also = sources[:at], sources[at + 1:]
    text = open(layout, encoding="utf-8").read()
    widgets, parents = {}, {}
    for m in re.finditer(r'<control [^>]*name="([^"]+)"[^>]*>(.*?)</control>', text, re.S):
        widgets[m.group(1)] = re.findall(r'<subscribeEvent name="[^"]+" function="([^"]+)"', m.group(2))
        parent = re.search(r'parent="([^"]+)"', m.group(0))
        if parent:
            parents[m.group(1)] = parent.group(1)
    code = "\n".join(open(p, encoding="utf-8").read() for p in sources)
    keys = set(re.findall(r'Bind\("([^"]+)"', code))
    code += "\n".join(open(p, encoding="utf-8").read() for p in also)
    literals, formats = set(), set()
    for m in re.finditer(r'"((?:gui_club|gui_coop_club)[A-Za-z0-9_%]*)"', code):
        name = m.group(1)
        if not name.startswith(prefix) and not name.startswith("gui_coop_club"):
            continue
        # A literal followed by "+" is completed at run time (a number, a part).
        after = code[m.end():m.end() + 3].lstrip()
        if "%" in name or after.startswith("+") or name.endswith("_"):
            formats.add(name)
        else:
            literals.add(name)
    patterns = []
    for f in formats:
        regex = re.escape(f)
        regex = re.sub(r"%0?\\?\d?d|%d", r"\\d+", regex)
        regex = regex.replace(r"\%", "%")
        regex = re.sub(r"%0?\d?d", r"\\d+", regex)
        # A format may be completed further (a part's number, a suffix).
        regex += r"[A-Za-z0-9_]*"
        patterns.append((f, re.compile("^" + regex + "$")))
    problems = []
    for name in sorted(literals):
        if name != prefix and name not in widgets:
            problems.append("the code writes %s, which the layout lacks" % name)
    for f, p in sorted(patterns, key=lambda x: x[0]):
        if not any(p.match(w) for w in widgets):
            problems.append("the code writes %s, which names no widget of the layout" % f)
    def used(name):
        painted = name in literals or any(p.match(name) for _, p in patterns)
        return painted or any(h in keys for h in widgets[name])

    for name in sorted(widgets):
        if not name.startswith(prefix) and not name.startswith("gui_coop_club"):
            continue
        held = [w for w, p in parents.items() if p == name]
        if not used(name) and not (held and all(used(w) for w in held)):
            problems.append("the layout's %s is neither painted nor bound by the code" % name)
        for h in widgets[name]:
            if h not in keys:
                problems.append("the layout's %s calls %s, which the code does not bind" % (name, h))
    called = {h for handlers in widgets.values() for h in handlers}
    for key in sorted(keys - called):
        problems.append("the code binds %s, which no widget of the layout calls" % key)
    for line in problems:
        print(line)
    print("%s: %d widgets, %d names and %d formats written, %d handler keys: %d problems"
          % (layout, len(widgets), len(literals), len(formats), len(keys), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
