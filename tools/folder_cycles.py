#!/usr/bin/env python3
"""Reports every circle of includes between the folders of src/ and exits 1 when there is one.

A folder depends on another when one of its files has `#include "other/folder/file.h"`. Each
strongly connected group of folders is a circle; the script names the folders and, for each
include that closes it, the file and the line. `--summary` also prints files per folder and the
includes between folders.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def scan(src):
    files = {}
    for root, _, names in os.walk(src):
        for name in names:
            if name.endswith(('.h', '.cpp', '.cc')):
                path = os.path.relpath(os.path.join(root, name), src)
                files[path] = os.path.dirname(path)
    edges = defaultdict(list)  # (from folder, to folder) -> [(file, line, include)]
    for path, folder in files.items():
        with open(os.path.join(src, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            target = m.group(1)
            if target not in files:
                target = os.path.normpath(os.path.join(folder, target))
                if target not in files:
                    continue
            to = files[target]
            if to != folder:
                line = text.count('\n', 0, m.start()) + 1
                edges[(folder, to)].append((path, line, m.group(1)))
    return files, edges


def strongly_connected(nodes, edges):
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return groups


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = os.path.join(here, '..', 'src')
    files, edges = scan(src)
    folders = sorted(set(files.values()))
    if '--summary' in sys.argv:
        count = defaultdict(int)
        for folder in files.values():
            count[folder] += 1
        print(f'{len(folders)} folders, {len(files)} files, '
              f'{len(edges)} folder-to-folder dependencies '
              f'({sum(len(v) for v in edges.values())} includes)')
        for folder in folders:
            deps = sorted(b for a, b in edges if a == folder)
            print(f'  {folder} ({count[folder]} files) -> {", ".join(deps) or "-"}')
    groups = strongly_connected(folders, edges)
    for group in groups:
        members = set(group)
        print('circle: ' + ' <-> '.join(group))
        for (a, b), where in sorted(edges.items()):
            if a in members and b in members:
                for path, line, target in where:
                    print(f'  {a} -> {b}: src/{path}:{line} includes "{target}"')
    if groups:
        print(f'{len(groups)} circle(s) between folders of src/')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
