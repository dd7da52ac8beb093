#!/usr/bin/env python3
"""Checks the layers of the game's code: every #include "..." in src/, app/ and server/ must point to its
own folder, to a folder of a lower layer, or to another folder of its own layer without making a
cycle between folders. Prints each breach with its file and line, and exits 1 if there is one.

    python3 scripts/check-layers.py [ROOT]    (ROOT: the project's folder, by default this one's)

The layers, lowest first (docs/ARCHITECTURE.md draws them):"""
import os
import re
import sys

LAYERS = [
    ("engine", ["platform", "platform/headless", "platform/online", "core", "savefile"]),
    ("rules", ["board", "cards", "hazards", "enemies", "player", "save", "flow"]),
    ("presentation", ["ui", "scenes"]),
    ("front ends and tools", ["frontend/sdl", "frontend/sdl/tools", "frontend/web", "frontend/curl", "bot", "app"]),
    ("games service", ["server", "server/storage", "server/verify", "server/verify/tool"]),
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path, root):
    """The folder a file belongs to, as the layers name it ("frontend/sdl", "app", "server/verify")."""
    rel = os.path.relpath(path, root).replace(os.sep, "/")
    if rel.startswith("app/"):
        return "app"
    if rel.startswith("src/"):
        rel = rel[len("src/"):]
    return os.path.dirname(rel)


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else here)
    rank = {}
    layer_name = {}
    for i, (name, folders) in enumerate(LAYERS):
        for f in folders:
            rank[f] = i
            layer_name[f] = name
    problems = []
    edges = {}  # (from folder, to folder) -> first "file:line"
    for top in ("src", "app", "server"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for fname in sorted(files):
                if not fname.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, fname)
                src = folder_of(path, root)
                where_file = os.path.relpath(path, root)
                if src not in rank:
                    problems.append(f"{where_file}: its folder {src} is in no layer (add it to scripts/check-layers.py)")
                    continue
                with open(path, encoding="utf-8") as text:
                    for n, line in enumerate(text, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if "/" not in target:
                            continue  # a header beside the file (app/)
                        dst = os.path.dirname(target)
                        if dst == src:
                            continue
                        where = f"{where_file}:{n}"
                        if dst not in rank:
                            problems.append(f"{where}: includes {target}, of a folder in no layer")
                            continue
                        if rank[dst] > rank[src]:
                            problems.append(f"{where}: {src} ({layer_name[src]}) includes {target} of the "
                                            f"{layer_name[dst]} layer above it")
                            continue
                        edges.setdefault((src, dst), where)
    # Cycles between folders (within a layer; across layers the ranks already forbid them).
    graph = {}
    for (a, b) in edges:
        graph.setdefault(a, set()).add(b)
    state = {}
    stack = []
    reported = set()

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                cycle = stack[stack.index(nxt):] + [nxt]
                key = frozenset(cycle)
                if key not in reported:
                    reported.add(key)
                    steps = [f"{a} -> {b} ({edges[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
                    problems.append("folders include each other in a cycle: " + "; ".join(steps))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    for p in problems:
        print("check-layers: " + p)
    if problems:
        print(f"check-layers: {len(problems)} breach(es) of the layers")
        return 1
    print(f"check-layers: {len(edges)} includes between folders, none upward, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
