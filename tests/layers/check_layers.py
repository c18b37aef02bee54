#!/usr/bin/env python3
"""Checks that the libraries depend only downward, that only platform/ui
reaches Qt, and that the rules libraries have no window.

The folders are ranked in LAYERS, bottom first. A source file in a ranked
folder may include headers of its own folder or of a folder in a lower layer;
a library's CMake link line may name libraries of its own folder or of lower
layers. Folders in one layer do not depend on each other. Qt headers (and Qt
libraries on link lines) belong to platform/ui alone. A library of rules
(named ...Rules or ...Logic) includes no platform/ui header and links no
PlatformUi, so that it builds and tests without Qt.

tools/ sits on top of every library, but the plug-ins are found at run time by
the program and the tools alike: a tool includes no header of a plug-in's
folder and links no plug-in's library, except as TOOL_EXCEPTIONS lists.
plugins/common, the interface they share, is open to the tools. tests/ is not
checked.

Usage: check_layers.py [SOURCE_DIR]; prints each violation and exits 1 if any.
"""
import os
import re
import sys

LAYERS = [
    ["colormodel", "peaks", "platform/core", "platform/geometry"],
    ["platform/metafile"],
    ["platform/ui"],
    ["plugins/common"],
    ["plugins/wave", "plugins/mpeg", "plugins/midi", "plugins/cd", "plugins/capture", "plugins/keyboard"],
    ["app/setup"],
    ["app/controls", "app/documents", "app/codecs"],
    ["app/scheme"],
    ["app/contrast", "app/harmony"],
    ["app/music", "app/favourites", "app/preview"],
    ["app/calibration", "app/lights"],
    ["app/shell"],
]

# Dependencies that break the rules today in code being reworked elsewhere;
# each is (folder, what it reaches). Remove a line once its folder is fixed.
EXCEPTIONS = set()

# Libraries a rules library may link although they reach the window layer
# themselves, each with its reason.
WINDOW_BEHIND = {
    # BMP pictures are decoded by the toolkit's reader (platform/ui/ToolkitPicture).
    "TnaCodecs",
}

# The plug-in folders a tool may not reach (the layer of the plug-ins).
PLUGIN_FOLDERS = set(next(layer for layer in LAYERS if "plugins/mpeg" in layer))

# What a tool may reach in a plug-in's folder all the same, each with its reason;
# an entry is (tool source file or CMake target, plug-in folder).
TOOL_EXCEPTIONS = {
    # `tintonia-cli decode` is the MPEG decoder's own command line: it reports the
    # stream's version, layer and mode, which the source interface does not carry.
    ("tools/cli/DecodeCommand.cpp", "plugins/mpeg"),
    ("tintonia-cli", "plugins/mpeg"),
}

QT_INCLUDE = re.compile(r'#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>"]*)[>"]')
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')
ADD_LIBRARY = re.compile(r'add_library\(\s*([A-Za-z0-9_]+)([^)]*)\)', re.S)
RULES = re.compile(r'(Rules|Logic)$')
LINK = re.compile(r'target_link_libraries\(\s*([A-Za-z0-9_]+)([^)]*)\)', re.S)
TOOL_LINK = re.compile(r'target_link_libraries\(\s*([A-Za-z0-9_.-]+)([^)]*)\)', re.S)
SOURCES = (".h", ".hpp", ".cpp", ".c", ".cc")


def rank_of(folder):
    for i, layer in enumerate(LAYERS):
        if folder in layer:
            return i
    return None


def folder_of(top, path):
    rel = os.path.relpath(path, top).replace(os.sep, "/")
    parts = rel.split("/")
    if parts[0] in ("platform", "plugins", "app") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    if parts[0] in ("colormodel", "peaks") and len(parts) > 1:
        return parts[0]
    if parts[0] == "tools" and len(parts) > 1:
        return "tools"
    return None


def allowed(source, target):
    if source == target:
        return True
    a, b = rank_of(source), rank_of(target)
    return a is not None and b is not None and b < a


def check_tool(top, f, homes, tool_links, problems):
    """A tool's includes of plug-in headers go to problems; its link lines to tool_links."""
    rel = os.path.relpath(f, top).replace(os.sep, "/")
    text = open(f, encoding="utf-8", errors="replace").read()
    if f.endswith(SOURCES):
        for n, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.search(line)
            if not m:
                continue
            targets = homes.get(m.group(1))
            if not targets or not targets <= PLUGIN_FOLDERS:
                continue  # the tool's own header, or one a library outside the plug-ins has
            if not any((rel, t) in TOOL_EXCEPTIONS for t in targets):
                problems.append(f"{rel}:{n}: includes \"{m.group(1)}\" from {'/'.join(sorted(targets))}; "
                                f"plug-ins are loaded at run time")
    elif os.path.basename(f) == "CMakeLists.txt":
        for m in TOOL_LINK.finditer(text):
            tool_links.append((rel, m.group(1), m.group(2).split()))


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
    files = []
    for root in ("colormodel", "peaks", "platform", "plugins", "app", "tools"):
        for dirpath, _, names in os.walk(os.path.join(top, root)):
            for n in names:
                files.append(os.path.join(dirpath, n))

    # Where each header lives, by bare name and by path below its folder.
    homes = {}
    for f in files:
        if f.endswith((".h", ".hpp")):
            folder = folder_of(top, f)
            if folder:
                rel = os.path.relpath(f, os.path.join(top, folder)).replace(os.sep, "/")
                homes.setdefault(rel, set()).add(folder)
                homes.setdefault(os.path.basename(f), set()).add(folder)
                homes.setdefault(folder.split("/")[-1] + "/" + rel, set()).add(folder)

    problems = []
    tool_links = []
    unranked = set()
    libraries = {}
    rules_sources = {}
    includes = []
    links = []
    for f in sorted(files):
        folder = folder_of(top, f)
        if folder is None:
            continue
        if folder == "tools":
            check_tool(top, f, homes, tool_links, problems)
            continue
        if rank_of(folder) is None:
            unranked.add(folder)
            continue
        rel = os.path.relpath(f, top)
        text = open(f, encoding="utf-8", errors="replace").read()
        if f.endswith(SOURCES):
            for n, line in enumerate(text.splitlines(), 1):
                m = QT_INCLUDE.search(line)
                if m and folder != "platform/ui" and (folder, "Qt") not in EXCEPTIONS:
                    problems.append(f"{rel}:{n}: Qt header <{m.group(1)}> outside platform/ui")
                m = INCLUDE.search(line)
                if not m:
                    continue
                includes.append((f, rel, n, m.group(1)))
                targets = homes.get(m.group(1))
                if not targets or folder in targets:
                    continue
                if not any(allowed(folder, t) for t in targets):
                    problems.append(f"{rel}:{n}: includes \"{m.group(1)}\" from {'/'.join(sorted(targets))}, "
                                    f"which is not below {folder}")
        elif os.path.basename(f) == "CMakeLists.txt":
            for m in ADD_LIBRARY.finditer(text):
                libraries[m.group(1)] = folder
                if RULES.search(m.group(1)):
                    for source in m.group(2).split():
                        rules_sources[os.path.join(os.path.dirname(f), source)] = m.group(1)
            for m in LINK.finditer(text):
                links.append((rel, folder, m.group(1), m.group(2).split()))

    for rel, folder, target, names in links:
        for name in names:
            if name.startswith("Qt6::") and folder != "platform/ui" and (folder, "Qt") not in EXCEPTIONS:
                problems.append(f"{rel}: {target} links {name} outside platform/ui")
            if name == "PlatformUi" and RULES.search(target) and (target, "ui") not in EXCEPTIONS:
                problems.append(f"{rel}: {target} has no window but links PlatformUi")
            home = libraries.get(name)
            if home and not allowed(folder, home):
                problems.append(f"{rel}: {target} links {name} from {home}, which is not below {folder}")

    # Nor through the libraries it links: the whole closure stays without a window.
    linked = {}
    for rel, folder, target, names in links:
        linked.setdefault(target, set()).update(names)
    for target in sorted(libraries):
        if not RULES.search(target) or (target, "ui") in EXCEPTIONS:
            continue
        seen, todo = set(), [target]
        while todo:
            for name in linked.get(todo.pop(), ()):
                if name not in seen and name not in WINDOW_BEHIND:
                    seen.add(name)
                    todo.append(name)
        if "PlatformUi" in seen:
            problems.append(f"{target} has no window but reaches PlatformUi through the libraries it links")

    for f, rel, n, header in includes:
        library = rules_sources.get(f) or rules_sources.get(f[:-2] + ".cpp")
        # A bare name that platform/metafile also has (MetaCanvas.h) is that one:
        # the window layer's headers are reached as "ui/...".
        targets = homes.get(header, set())
        from_ui = "platform/ui" in targets and (header.startswith("ui/") or targets == {"platform/ui"})
        if library and (library, "ui") not in EXCEPTIONS and from_ui:
            problems.append(f"{rel}:{n}: {library} has no window but includes \"{header}\"")

    for rel, target, names in tool_links:
        for name in names:
            home = libraries.get(name)
            if home in PLUGIN_FOLDERS and (target, home) not in TOOL_EXCEPTIONS:
                problems.append(f"{rel}: the tool {target} links {name} from {home}; "
                                f"plug-ins are loaded at run time")

    for folder in sorted(unranked):
        problems.append(f"{folder}: not in the declared order of folders (add it to LAYERS)")
    for p in problems:
        print(p)
    print(f"{len(problems)} layering problem(s)" if problems else "libraries depend only downward")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
