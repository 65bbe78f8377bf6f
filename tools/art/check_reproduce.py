#!/usr/bin/env python3
"""Runs every generator of tools/art on a copy of the shipped data and fails
listing each file a run changes, adds or removes, so the committed pictures,
models and sounds stay what the generators make. Usage:
    python3 tools/art/check_reproduce.py [repository root]
The generators run one after another in a temporary folder holding copies of
Resource/, tools/art/ and the font seed, with Source/ linked (make_pictures.py
reads the picture names the code spells out); the repository is not written.
"""

import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tempfile

SEED = os.path.join("tests", "fuzz", "corpus", "fonts", "drawn_glyphs.ttf")


def files(root):
    out = set()
    for folder, _, names in os.walk(root):
        for n in names:
            out.add(os.path.relpath(os.path.join(folder, n), root))
    return out


def main():
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    generators = sorted(glob.glob(os.path.join(repo, "tools", "art", "make_*.py")))
    if not generators:
        print("art reproduce: no generators under %s/tools/art" % repo)
        return 1
    problems = []
    with tempfile.TemporaryDirectory(prefix="yb_art_") as tmp:
        shutil.copytree(os.path.join(repo, "Resource"), os.path.join(tmp, "Resource"), symlinks=True)
        shutil.copytree(os.path.join(repo, "tools", "art"), os.path.join(tmp, "tools", "art"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        os.symlink(os.path.join(repo, "Source"), os.path.join(tmp, "Source"))
        os.makedirs(os.path.dirname(os.path.join(tmp, SEED)))
        shutil.copy2(os.path.join(repo, SEED), os.path.join(tmp, SEED))
        for gen in generators:
            name = os.path.basename(gen)
            # Generators write relative to their own folder or to the working
            # folder (the repository root they are documented to run from).
            run = subprocess.run([sys.executable, os.path.join(tmp, "tools", "art", name)], cwd=tmp,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0:
                problems.append("%s failed (exit %d):\n%s" % (name, run.returncode, run.stdout.rstrip()))
        before, after = files(os.path.join(repo, "Resource")), files(os.path.join(tmp, "Resource"))
        for rel in sorted(after - before):
            problems.append("added: Resource/%s" % rel)
        for rel in sorted(before - after):
            problems.append("removed: Resource/%s" % rel)
        for rel in sorted(before & after):
            if not filecmp.cmp(os.path.join(repo, "Resource", rel), os.path.join(tmp, "Resource", rel), shallow=False):
                problems.append("differs: Resource/%s" % rel)
        if not filecmp.cmp(os.path.join(repo, SEED), os.path.join(tmp, SEED), shallow=False):
            problems.append("differs: %s" % SEED)
    for p in problems:
        print("art reproduce: " + p)
    if problems:
        print("art reproduce: %d problem(s); rerun the generator named in the file's header and commit its output,"
              " or make the generator draw what is committed" % len(problems))
        return 1
    print("art reproduce: %d generators leave the shipped files as committed" % len(generators))
    return 0


if __name__ == "__main__":
    sys.exit(main())
