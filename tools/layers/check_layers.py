#!/usr/bin/env python3
"""Lists the includes of Source/ that point up a layer.

The libraries of Source/ stand in one order (lowest first); a file may
include its own folder's headers and those of folders below it. Prints each
include that points up and a count per pair of folders; exits 1 when there
is one (0 with --report).

With --allowed FILE the includes listed there ("Source/<file> includes
<header>", one a line, # for comments) are tolerated while they last: it
exits 1 on an upward include not on the list and on a listed one that no
longer exists, so the list can only shrink.
"""
import os
import re
import sys
from collections import Counter

# Lowest first. A sub-folder not named here takes its top folder's place.
ORDER = ["common", "data", "net/transport", "net/lockstep", "net/client", "net",
         "game", "actor", "npc", "Ai", "mode", "present", "loading", "gui", "gui/hud", "system"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(rel):
    """The layer of a path relative to Source/, or None outside the order."""
    best = None
    for name in ORDER:
        if rel == name or rel.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def rank(name):
    # net's sub-folders and gui/hud keep their order inside their folder.
    return ORDER.index(name)


def main(argv):
    root = argv[1] if len(argv) > 1 and not argv[1].startswith("-") else "."
    report_only = "--report" in argv
    allowed_path = argv[argv.index("--allowed") + 1] if "--allowed" in argv else None
    src = os.path.join(root, "Source")
    pairs = Counter()
    lines = []
    found = set()
    for dirpath, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".h", ".hpp", ".cpp", ".inc")):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, src)
            own = layer_of(os.path.dirname(rel))
            if own is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as fh:
                for n, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    inc = m.group(1)
                    # Includes name Source/ folders from Source/, or a file beside.
                    target = layer_of(os.path.dirname(inc)) if "/" in inc else own
                    if target is None or target == own:
                        continue
                    if rank(target) > rank(own):
                        pairs[(own, target)] += 1
                        lines.append(f"Source/{rel}:{n}: {own} includes {inc} ({target} is above)")
                        found.add(f"Source/{rel} includes {inc}")
    for l in lines:
        print(l)
    for (a, b), c in sorted(pairs.items(), key=lambda kv: -kv[1]):
        print(f"{a} -> {b}: {c}")
    print(f"{len(lines)} include(s) point up a layer")
    if allowed_path is not None:
        return check_allowed(allowed_path, found)
    return 0 if report_only or not lines else 1


def check_allowed(path, found):
    with open(path, encoding="utf-8") as fh:
        allowed = {l.strip() for l in fh if l.strip() and not l.lstrip().startswith("#")}
    new = sorted(found - allowed)
    gone = sorted(allowed - found)
    for l in new:
        print(f"not allowed: {l}")
    for l in gone:
        print(f"listed but gone (remove it from {path}): {l}")
    return 1 if new or gone else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
