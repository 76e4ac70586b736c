#!/usr/bin/env python3
"""Checks the two layers and the folders of src/.

- No source of versalo_core includes a header of versalo_ui or of Qt Widgets.
- The path tells the layer: the sources of versalo_ui live in a ui/ folder or in src/widgets/,
  and no source of versalo_core does.
- No folder includes from a folder that depends on it: the folders' include graph has no cycle.

Which library a file belongs to is read from the target_sources() blocks of the CMake lists.
Run from anywhere: scripts/check_layers.py [REPO]. Exits 1 and names the offending includes.
"""

import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
SRC = ROOT / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
BLOCK = re.compile(r"target_sources\(\s*(versalo_core|versalo_ui)\s+PRIVATE(.*?)\)", re.DOTALL)


def layers():
    """Maps each listed source, relative to src/, to its library."""
    owner = {}
    for lists in SRC.rglob("CMakeLists.txt"):
        text = re.sub(r"#.*", "", lists.read_text())
        for library, files in BLOCK.findall(text):
            for name in files.split():
                path = (lists.parent / name).resolve().relative_to(SRC.resolve())
                owner[path.as_posix()] = library
    return owner


def widget_headers():
    """The header names of Qt Widgets, as <QWidget> or <QtWidgets/...> would name them."""
    try:
        root = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_HEADERS"], check=True,
                              capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None
    folder = pathlib.Path(root) / "QtWidgets"
    if not folder.is_dir():
        return None
    return {p.name for p in folder.iterdir()}


def is_ui_path(path):
    parts = path.split("/")
    return parts[0] == "widgets" or "ui" in parts[:-1]


def main():
    owner = layers()
    widgets = widget_headers()
    problems = []
    edges = {}  # folder -> {folder: [example include]}
    for path, library in sorted(owner.items()):
        if is_ui_path(path) != (library == "versalo_ui"):
            where = "in" if is_ui_path(path) else "outside"
            problems.append(f"src/{path}: part of {library} but {where} a ui/ or widgets/ folder")
        source = SRC / path
        if not source.is_file():
            problems.append(f"src/{path}: listed in the CMake lists but missing")
            continue
        folder = str(pathlib.PurePosixPath(path).parent)
        for kind, name in INCLUDE.findall(source.read_text()):
            if kind == "<":
                base = name.split("/")[-1]
                if library == "versalo_core" and widgets is not None and (
                        name.startswith("QtWidgets/") or base in widgets):
                    problems.append(f"src/{path}: core source includes the widget header <{name}>")
                continue
            if not (SRC / name).is_file():
                continue  # generated or relative to the including file
            if library == "versalo_core" and owner.get(name) == "versalo_ui":
                problems.append(f'src/{path}: core source includes the widget header "{name}"')
            target = str(pathlib.PurePosixPath(name).parent)
            if target != folder:
                edges.setdefault(folder, {}).setdefault(target, []).append(f"src/{path} -> {name}")

    for cycle in cycles(edges):
        lines = [edges[a][b][0] for a, b in zip(cycle, cycle[1:] + cycle[:1]) if b in edges.get(a, {})]
        problems.append("folder cycle " + " -> ".join(cycle + cycle[:1]) + ":\n    "
                        + "\n    ".join(lines))

    if widgets is None:
        print("check_layers: qtpaths6 not found, Qt Widgets headers not checked", file=sys.stderr)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"check_layers: {len(owner)} sources, {len(edges)} folders with includes: no problem")
    return 0


def cycles(edges):
    """Each strongly connected group of more than one folder, as one cycle through it."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in edges.get(node, {}):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(group)

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return [path_through(edges, set(g)) for g in groups]


def path_through(edges, group):
    """A shortest cycle from the group's first folder back to itself, inside the group."""
    start = min(group)
    paths = {start: [start]}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(edges.get(node, {})):
            if nxt == start:
                return paths[node]
            if nxt in group and nxt not in paths:
                paths[nxt] = paths[node] + [nxt]
                queue.append(nxt)
    return sorted(group)


if __name__ == "__main__":
    sys.exit(main())
