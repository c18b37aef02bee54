#!/usr/bin/env python3
"""Every relative link and picture in the README, CONTRIBUTING.md and docs/
names a file or folder that exists, and every #anchor names a heading of the
page it points into. Usage: check_links.py SOURCE_DIR"""
import os
import re
import sys


def anchors(path):
    """GitHub-style anchors of a Markdown page's headings."""
    out = set()
    fence = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            fence = not fence
        m = re.match(r"^#{1,6} (.*)$", line)
        if m and not fence:
            text = re.sub(r"[`*_]", "", m.group(1).strip().lower())
            text = re.sub(r"[^\w\- ]", "", text)
            out.add(text.replace(" ", "-"))
    return out


def links(path):
    fence = False
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        if line.startswith("```"):
            fence = not fence
            continue
        if fence:
            continue
        line = re.sub(r"`[^`]*`", "", line)  # code spans hold no links
        for target in re.findall(r"\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)", line):
            yield number, target


def main(top):
    pages = [os.path.join(top, "README.md"), os.path.join(top, "CONTRIBUTING.md")]
    for folder, _, names in os.walk(os.path.join(top, "docs")):
        pages += [os.path.join(folder, n) for n in names if n.endswith(".md")]
    pages = [p for p in pages if os.path.isfile(p)]
    bad = []
    for page in pages:
        for number, target in links(page):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):  # a web address or mailto
                continue
            file_part, _, anchor = target.partition("#")
            where = os.path.normpath(os.path.join(os.path.dirname(page), file_part)) if file_part else page
            name = "%s:%d: %s" % (os.path.relpath(page, top), number, target)
            if not os.path.exists(where):
                bad.append(name + " (no such file)")
            elif anchor and where.endswith(".md") and anchor not in anchors(where):
                bad.append(name + " (no such heading)")
    for line in bad:
        print(line)
    print("%d pages, %d broken links" % (len(pages), len(bad)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
