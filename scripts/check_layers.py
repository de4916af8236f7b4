#!/usr/bin/env python3
"""Checks the include graph of common/, client/ and server/: no cycle between files (a header
and its source count as one unit), and every include between folders goes down the layers:

  common/base <- common/database <- common/session, common/grid <- common/report, common/sheets
  common/session <- common/ui <- common/reportui (with report) <- common/gridui (with grid, sheets)
  common/{report,sheets} <- client/register/core <- client/shell/core, <subsystem>/core
  common/gridui <- client/shell/ui, <subsystem>/ui; subsystems only on the ones they build on
  common/session <- server/core; common/ui <- server/ui

Prints the offending includes and exits 1; with --dot prints the folder graph in Graphviz form.
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# folder -> folders it may include from directly (besides itself); what those may include is
# reachable too.
BELOW = {
    "common/base": [],
    "common/database": ["common/base"],
    "common/session": ["common/database"],
    "common/grid": ["common/database"],
    "common/report": ["common/grid"],
    "common/sheets": ["common/grid"],
    "common/ui": ["common/session"],
    "common/reportui": ["common/ui", "common/report"],
    "common/gridui": ["common/reportui", "common/sheets"],
    "client/register/core": ["common/report", "common/sheets"],
    "client/shell/core": ["client/register/core", "common/session"],
    "client/shell/ui": ["client/shell/core", "common/gridui"],
    "server/core": ["common/session"],
    "server/ui": ["server/core", "common/ui"],
}
SUBSYSTEM_BASES = {
    "basedata": [],
    "assets": ["basedata"],
    "movements": ["assets", "basedata"],
    "valuation": ["assets", "basedata"],
    "consumables": ["basedata"],
}
for sub, bases in SUBSYSTEM_BASES.items():
    BELOW[f"client/{sub}/core"] = ["client/register/core"] + [f"client/{b}/core" for b in bases]
    BELOW[f"client/{sub}/ui"] = ([f"client/{sub}/core", "common/gridui"] + [f"client/{b}/ui" for b in bases])


def reachable(folder, seen=None):
    """Every folder below `folder`, nearest first."""
    order = []
    pending = list(BELOW[folder])
    while pending:
        current = pending.pop(0)
        if current in order:
            continue
        order.append(current)
        pending.extend(BELOW.get(current, []))
    return order


ALLOWED = {folder: reachable(folder) for folder in BELOW}
ALLOWED["client"] = None  # main.cpp: the composition, may include every ui
ALLOWED["server"] = None

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources():
    for top in ("common", "client", "server"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), ROOT)


def main():
    files = list(sources())
    by_folder = defaultdict(set)
    for path in files:
        by_folder[os.path.dirname(path)].add(os.path.basename(path))

    def resolve(including, header):
        """The folder the header comes from, searched as the including library sees it."""
        folder = os.path.dirname(including)
        if header in by_folder[folder]:
            return folder
        reachable = ALLOWED.get(folder)
        candidates = [f for f in by_folder if header in by_folder[f]]
        if reachable is None:
            return candidates[0] if candidates else None
        for f in reachable:
            if header in by_folder[f]:
                return f
        return candidates[0] if candidates else None  # found only outside the layers

    unit_edges = defaultdict(set)
    folder_edges = set()
    problems = []
    for path in files:
        with open(os.path.join(ROOT, path), encoding="utf-8") as source:
            text = source.read()
        unit = os.path.splitext(path)[0]
        folder = os.path.dirname(path)
        for header in INCLUDE.findall(text):
            if header.endswith(".moc") or header.endswith(".inc"):
                continue
            target_folder = resolve(path, header)
            if target_folder is None:
                continue  # generated or a library header
            target = os.path.join(target_folder, os.path.splitext(header)[0])
            if target != unit:
                unit_edges[unit].add(target)
            if target_folder != folder:
                folder_edges.add((folder, target_folder))
                allowed = ALLOWED.get(folder)
                if allowed is not None and target_folder not in allowed:
                    problems.append(f"{path} includes {header} from {target_folder}: against the layers")

    # Cycles between units (Tarjan).
    index, low, stack, on_stack, counter = {}, {}, [], set(), [0]
    cycles = []

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in unit_edges.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                cycles.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in list(unit_edges):
        if node not in index:
            visit(node)
    for cycle in cycles:
        problems.append("include cycle: " + " -> ".join(cycle))

    if "--dot" in sys.argv:
        print("digraph layers {")
        for a, b in sorted(folder_edges):
            print(f'  "{a}" -> "{b}";')
        print("}")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{len(files)} files, {len(folder_edges)} folder dependencies: no cycle, all down the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
