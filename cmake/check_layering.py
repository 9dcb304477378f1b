#!/usr/bin/env python3
"""Checks that the tree keeps its floors.

Reads the manifest that the configure step writes (each target's sources and
direct links, see LayeringCheck.cmake) and the includes of every source and
header, and fails, naming file and include, when
  - a target includes a header of a library it does not link directly,
  - a target that links no Qt includes a Qt header,
  - the top-level folders include each other in a loop,
  - the files of one folder include each other in a circle.
A header belongs to the target that lists it, else to the target of its
same-named source, else to the library whose sources lie in its folder (a
library others can link before a plug-in or a program).
Within a folder a header and its same-named source are one component; a
source without a header of its own (a slice of a larger class, such as
GraphViewInput.cpp) belongs to the header whose name begins its own, the
longest one. Components include each other in a circle when one reaches
itself again through the includes of their files.

usage: check_layering.py MANIFEST SOURCE_ROOT
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_HEADER = re.compile(r'^(Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*$)')
SOURCE_SUFFIXES = ('.c', '.cpp')
CHECKED_SUFFIXES = SOURCE_SUFFIXES + ('.h',)
LINKABLE = {'STATIC_LIBRARY', 'OBJECT_LIBRARY', 'INTERFACE_LIBRARY'}


class Target:
    def __init__(self, name, kind):
        self.name, self.kind = name, kind
        self.sources, self.links = [], set()

    def uses_qt(self):
        return any(link.startswith(('Qt6::', 'Qt::')) for link in self.links)


def read_manifest(path, root):
    """Lines "target NAME TYPE", then its "source PATH" (relative to the
    source root) and "link NAME" lines; other lines ("# ...") are skipped."""
    targets = {}
    current = None
    for line in Path(path).read_text().splitlines():
        word, _, rest = line.partition(' ')
        if word == 'target':
            name, kind = rest.split()
            current = targets[name] = Target(name, kind)
        elif word == 'source' and not rest.startswith('..'):
            current.sources.append(root / rest)
        elif word == 'link':
            current.links.add(rest)
    return targets


def owners_of_files(targets, root):
    """Every source and header of the tree and the targets it belongs to, and
    the errors of headers that belong to no single library."""
    listed = defaultdict(set)
    for target in targets.values():
        for source in target.sources:
            listed[source].add(target.name)
    in_folder = defaultdict(set)
    for source, names in listed.items():
        in_folder[source.parent] |= names
    owners, errors = dict(listed), []
    for header in sorted(root.rglob('*.h')):
        relative = header.relative_to(root)
        if header in owners or any(part.startswith('.') or part == 'build' for part in relative.parts):
            continue
        same_named = [header.with_suffix(suffix) for suffix in SOURCE_SUFFIXES if header.with_suffix(suffix) in listed]
        if same_named:
            owners[header] = listed[same_named[0]]
            continue
        here = in_folder.get(header.parent, set())
        libraries = {name for name in here if targets[name].kind in LINKABLE}
        if len(libraries) > 1:
            errors.append(f'{relative}: lies in a folder of several libraries ({", ".join(sorted(libraries))});'
                          ' list it in the one it belongs to')
        owners[header] = libraries or here
    return owners, errors


def includes_of(path):
    for match in INCLUDE.finditer(path.read_text(errors='replace')):
        yield match.group(1), match.group(2)


def resolve(include, including, root):
    for base in (including.parent, root):
        candidate = (base / include).resolve()
        if candidate.is_file() and candidate.is_relative_to(root):
            return candidate
    return None


def find_loop(edges):
    """One loop of the folder graph as a list of folders, or None."""
    state, stack = {}, []

    def visit(node):
        state[node] = 'open'
        stack.append(node)
        for successor in sorted(edges.get(node, {})):
            if state.get(successor) == 'open':
                return stack[stack.index(successor):] + [successor]
            if successor not in state:
                loop = visit(successor)
                if loop:
                    return loop
        stack.pop()
        state[node] = 'done'
        return None

    for node in sorted(edges):
        if node not in state:
            loop = visit(node)
            if loop:
                return loop
    return None


def component_of(path, headers):
    """The component of a file among the header names of its folder."""
    if path.stem in headers or path.suffix == '.h':
        return path.stem
    prefixes = [header for header in headers if path.stem.startswith(header)]
    return max(prefixes, key=len) if prefixes else path.stem


def folder_circles(paths, root):
    """One circle of components for every folder whose files include each
    other in one."""
    by_folder = defaultdict(list)
    for path in paths:
        if path.suffix in CHECKED_SUFFIXES and path.is_file():
            by_folder[path.parent].append(path)
    errors = []
    for folder in sorted(by_folder):
        shown = folder.relative_to(root).as_posix()
        headers = {path.stem for path in by_folder[folder] if path.suffix == '.h'}
        edges = defaultdict(dict)
        for path in sorted(by_folder[folder]):
            here = component_of(path, headers)
            for quote, include in includes_of(path):
                header = resolve(include, path, root) if quote == '"' else None
                if header is None or header.parent != folder:
                    continue
                there = component_of(header, headers)
                if there != here:
                    edges[here].setdefault(there, f'{path.relative_to(root).as_posix()} includes "{include}"')
        loop = find_loop(edges)
        if loop:
            steps = [f'{a} -> {b} ({edges[a][b]})' for a, b in zip(loop, loop[1:])]
            errors.append(f'files of {shown} include each other in a circle: ' + '; '.join(steps))
    return errors


def check(targets, root):
    owners, errors = owners_of_files(targets, root)
    files_of = defaultdict(set)
    for path, names in owners.items():
        for name in names:
            files_of[name].add(path)
    folder_edges = defaultdict(dict)
    for name in sorted(targets):
        target = targets[name]
        for path in sorted(files_of[name]):
            if path.suffix not in CHECKED_SUFFIXES or not path.is_file():
                continue
            shown = path.relative_to(root)
            for quote, include in includes_of(path):
                if quote == '<':
                    if QT_HEADER.match(include) and not target.uses_qt():
                        errors.append(f'{shown}: includes <{include}>, but {name} links no Qt')
                    continue
                header = resolve(include, path, root)
                if header is None:
                    continue
                folder, header_folder = shown.parts[0], header.relative_to(root).parts[0]
                if header_folder != folder:
                    folder_edges[folder].setdefault(header_folder, f'{shown} includes "{include}"')
                header_owners = owners.get(header, set())
                if not header_owners:
                    errors.append(f'{shown}: includes "{include}", which belongs to no target')
                elif name not in header_owners and not header_owners & target.links:
                    errors.append(f'{shown}: includes "{include}" of {" or ".join(sorted(header_owners))},'
                                  f' which {name} does not link')
    loop = find_loop(folder_edges)
    if loop:
        steps = [f'{a} -> {b} ({folder_edges[a][b]})' for a, b in zip(loop, loop[1:])]
        errors.append('folders include each other in a loop: ' + '; '.join(steps))
    errors += folder_circles(owners, root)
    return list(dict.fromkeys(errors))


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = Path(argv[2]).resolve()
    errors = check(read_manifest(argv[1], root), root)
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
