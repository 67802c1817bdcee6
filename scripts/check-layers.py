#!/usr/bin/env python3
"""Fails on an #include or a host library link that runs against the layers (docs/architecture.md).

Usage: check-layers.py [ROOT]  (the source tree; by default the checkout this script is in)

What is what comes from the tree's CMakeLists.txt files:
- A module is the folder of a CMakeLists.txt under modules/ that builds one (velta_add_module), with
  every file beneath it. Its headers are its own, except those it shows the others: the headers
  under its INCLUDE_DIR (its exports.h, which declares what others call by name, and the headers of
  its libraries that other modules compile in) and those of a folder that one of its static
  libraries exports (PUBLIC or INTERFACE) when a target of another folder of modules/ links it.
- A library is a folder of modules/ that no module holds (modules/obligations, modules/report_print):
  every header of it is the others' to include.
- A host layer is a folder of host/, and HOST_LAYERS below orders them bottom first, as
  docs/architecture.md draws them: each folder of host/engines/ and host/services/, each host
  module's folder of host/modules/, and the other folders of host/. A host library is a static
  library of host/ (velta_host_layer, or add_library for the engines); its layer is its sources'.
- A test header is any header under tests/, a bench header any under bench/; a bench module is a
  file of bench/modules/, which velta_add_module builds into a module.

The rules, each with the fault it prints:
1. Nothing outside tests/ includes a test header, nothing outside bench/ a bench header.
2. The run time includes nothing of host/, modules/, dbadmin/, bench/ or tests/.
3. The host includes no module header, nothing of the administration library (dbadmin/), and of the
   run time only the module ABI (velta/abi/).
4. The administration library includes nothing of the host and no module header.
5. The modules and the bench modules include nothing of the host and nothing of the administration
   library. Another module is reached only through what it shows the others: a file of modules/
   includes another module's header only when the module shows it.
6. A module shows the others a folder of its own, never the folder that holds it whole.
7. Every file of host/ is in a folder of HOST_LAYERS. A host layer includes its own headers and
   those of layers below it; a host library's sources lie in one layer, and it lists only libraries
   of layers below it.

Both forms of #include are read. An include is resolved as the compiler would: a quoted one beside
the including file first (a relative path is normalised), then either by its path within the tree,
the including file's own module (or part) first, then the run time's headers, then the headers a
module or library shows. An include that resolves to nothing in the tree (a system or generated
header) passes.
"""
import functools
import os
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)

# The host's folders, bottom first. "modules/*" stands for each host module's folder that the list
# does not name: those share a rank and include none of each other.
HOST_LAYERS = [
    "engines/values", "engines/sql", "engines/storage", "engines/exchange",
    "core", "system",
    "services/tables", "services/sqldata", "services/platform", "services/windows",
    # The host modules reached by name, then the kernel and the document service above them.
    "modules/*", "modules/maltorn", "modules/quentar",
    "composition", "standins", "fixtures", "veltahost",
]
RANK_OF = {folder: rank for rank, folder in enumerate(HOST_LAYERS)}
GROUPS = ("engines", "services", "modules")  # folders of host/ that hold layers rather than being one
SOURCE_DIRS = ("host", "runtime", "modules", "dbadmin", "tests", "bench")
HEADER_SUFFIXES = (".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
CALL = re.compile(
    r"\b(add_library|velta_add_module|velta_host_layer|target_link_libraries|target_include_directories)"
    r"\s*\(([^)]*)\)", re.S)
SOURCE_FILE = re.compile(r"[\w/.-]+\.(?:cpp|c)$")
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LIBS", "SOURCES", "EXPORTS", "VERSION", "OUTPUT_DIR",
                 "INCLUDE_DIR", "NO_START_ENTRY"}


@functools.cache
def rel(path):
    return path.relative_to(ROOT).as_posix()


def cmake_calls(path):
    text = re.sub(r"#[^\n]*", "", path.read_text(encoding="utf-8", errors="replace"))
    for command, arguments in CALL.findall(text):
        yield command, arguments.split()


def folder_argument(lists, argument):
    """A folder a CMakeLists.txt names, as a path of the tree, or None when it is not one of it."""
    spelled = argument.replace("${CMAKE_CURRENT_SOURCE_DIR}", str(lists.parent)) \
        .replace("${PROJECT_SOURCE_DIR}", str(ROOT))
    if "$" in spelled:
        return None
    return pathlib.Path(os.path.normpath(lists.parent / spelled))


def within(path, folder):
    return folder == path or folder in path.parents


def keyword_values(arguments, keyword):
    """The values after keyword, up to the next keyword."""
    values, taking = [], False
    for argument in arguments:
        if argument in LINK_KEYWORDS:
            taking = argument == keyword
        elif taking:
            values.append(argument)
    return values


class Tree:
    """The files of the tree and what its CMakeLists.txt files make of them."""

    def __init__(self):
        self.files = sorted(p for d in SOURCE_DIRS for p in (ROOT / d).rglob("*") if p.is_file())
        self.by_tail = {}
        for path in self.files:
            if path.suffix in HEADER_SUFFIXES:
                parts = path.relative_to(ROOT).parts
                for start in range(len(parts)):
                    self.by_tail.setdefault("/".join(parts[start:]), []).append(path)
        self.module_folders = set()    # the folders of the module targets
        self.shown_deep = set()        # folders whose every header a module shows the others
        self.shown_flat = set()        # folders whose own headers a module shows the others
        self.cmake_faults = []
        self.host_library_sources = {}  # a host library's sources
        self.host_depends = {}
        self._read_modules()
        self._read_host()

    def _read_modules(self):
        folder_of, exported, links, include_dirs = {}, {}, [], []
        for lists in sorted((ROOT / "modules").rglob("CMakeLists.txt")):
            for command, arguments in cmake_calls(lists):
                if not arguments:
                    continue
                target = arguments[0]
                if command == "velta_add_module":
                    self.module_folders.add(lists.parent)
                    folder_of[target] = lists.parent
                    links += [(target, name) for name in keyword_values(arguments, "LIBS")]
                    include_dirs += [(lists, d) for d in keyword_values(arguments, "INCLUDE_DIR")]
                elif command == "add_library" and arguments[1:2] == ["STATIC"]:
                    folder_of[target] = lists.parent
                elif command == "target_link_libraries":
                    links += [(target, name) for name in arguments[1:] if name not in LINK_KEYWORDS]
                elif command == "target_include_directories":
                    shown = keyword_values(arguments, "PUBLIC") + keyword_values(arguments, "INTERFACE")
                    exported.setdefault(target, []).extend((lists, d) for d in shown)
        for lists, argument in include_dirs:
            self._show(lists, argument, "its INCLUDE_DIR", self.shown_deep)
        for user, library in links:
            if user in folder_of and library in folder_of and library in exported \
                    and self.unit_folder(folder_of[user]) != self.unit_folder(folder_of[library]):
                for lists, argument in exported[library]:
                    self._show(lists, argument, f"{library}, which {user} links,", self.shown_flat)

    def _show(self, lists, argument, what, shown):
        folder = folder_argument(lists, argument)
        if folder is None or not within(folder, ROOT / "modules"):
            return
        module = self.module_folder(folder)
        if module is None:
            return
        if folder == module:
            self.cmake_faults.append(f"{rel(lists)}: {what} shows the others {rel(folder)}/, the module whole")
        shown.add(folder)

    def module_folder(self, path):
        """The folder of the module a file or folder of modules/ belongs to, or None for a library's."""
        return next((folder for folder in (path, *path.parents) if folder in self.module_folders), None)

    def unit_folder(self, folder):
        """The module, or else the library folder (a top folder of modules/), that a folder belongs to."""
        module = self.module_folder(folder)
        if module is not None:
            return module
        parts = folder.relative_to(ROOT).parts
        return ROOT.joinpath(*parts[:2])

    def _read_host(self):
        for lists in sorted((ROOT / "host").rglob("CMakeLists.txt")):
            for command, arguments in cmake_calls(lists):
                name = arguments[0] if arguments else ""
                if command == "target_link_libraries" or command == "velta_host_layer":
                    after = arguments.index("DEPENDS") + 1 if command == "velta_host_layer" and "DEPENDS" in arguments \
                        else 1 if command == "target_link_libraries" else len(arguments)
                    self.host_depends.setdefault(name, set()).update(
                        d for d in arguments[after:] if d.startswith("velta_") and d != "velta_host_headers")
                if command == "velta_host_layer" or (command == "add_library" and arguments[1:2] in (["STATIC"], ["SHARED"])):
                    for source in arguments[1:]:
                        if SOURCE_FILE.match(source):
                            self.host_library_sources.setdefault(name, []).append(lists.parent / source)

    def resolve(self, path, name, quoted):
        name = name.replace("\\", "/")
        if quoted:
            beside = pathlib.Path(os.path.normpath(path.parent / name))
            if within(beside, ROOT) and beside.is_file():
                return beside
        found = self.by_tail.get(os.path.normpath(name), [])
        return min(found, key=lambda target: (self._preference(path, target), rel(target)), default=None)

    def _preference(self, path, target):
        if self.unit_of(target) == self.unit_of(path):
            return 0
        if rel(target).startswith("runtime/include/"):
            return 1
        if self.is_shown(target):
            return 2
        return 3 if part_of(target) != "tests" else 4

    def unit_of(self, path):
        """The part of the tree a file belongs to; a module or library of modules/ is a unit of its own."""
        return self.unit_folder(path.parent) if part_of(path) == "modules" else part_of(path)

    def is_shown(self, path):
        """Whether a header of modules/ is the others' to include: a library's, or one its module shows."""
        if part_of(path) != "modules":
            return False
        if self.module_folder(path) is None:
            return True
        return path.parent in self.shown_flat or any(within(path, folder) for folder in self.shown_deep)


@functools.cache
def part_of(path):
    return path.relative_to(ROOT).parts[0]


def is_bench_module(path):
    return rel(path).startswith("bench/modules/")


def include_faults(tree, path):
    text = path.read_text(encoding="utf-8", errors="replace")
    where = rel(path)
    for quoted, angled in INCLUDE.findall(text):
        name = quoted or angled
        target = tree.resolve(path, name, bool(quoted))
        if target is None:
            continue
        fault = include_fault(tree, path, target)
        if fault:
            yield f"{where}: {name}: {fault} ({rel(target)})"
        elif part_of(path) == part_of(target) == "host":
            yield from host_include_faults(path, target, name)


def include_fault(tree, path, target):
    """What is wrong with path including target, or None."""
    part, to_part = part_of(path), part_of(target)
    as_module = part == "modules" or is_bench_module(path)
    if to_part == "tests" and part != "tests":
        return "only tests/ includes a test header"
    if to_part == "bench" and part != "bench":
        return "only bench/ includes a bench header"
    if part == "runtime" and to_part != "runtime":
        return f"the run time includes nothing of {to_part}/"
    if part == "host" and to_part == "modules":
        return "the host includes no module header"
    if part == "host" and to_part == "dbadmin":
        return "the host includes nothing of the administration library"
    if part == "host" and to_part == "runtime" and not rel(target).startswith("runtime/include/velta/abi/"):
        return "the host sees only the module ABI of the run time, velta/abi/"
    if part == "dbadmin" and to_part == "host":
        return "the administration library includes nothing of the host"
    if part == "dbadmin" and to_part == "modules":
        return "the administration library includes no module header"
    if as_module and to_part == "host":
        return "the run time and the modules include nothing of the host"
    if as_module and to_part == "dbadmin":
        return "the modules include nothing of the administration library"
    if part == "modules" and to_part == "modules" and tree.unit_of(target) != tree.unit_of(path) \
            and not tree.is_shown(target):
        return "another module is reached only through its exports.h"
    return None


@functools.cache
def host_layer(path):
    """The host layer a file of host/ is in: its folder of HOST_LAYERS, or None."""
    parts = path.relative_to(ROOT / "host").parts[:-1]
    if not parts:
        return None
    if parts[0] in GROUPS:
        return "/".join(parts[:2]) if len(parts) > 1 else None
    return parts[0]


def host_rank(folder):
    if folder in RANK_OF:
        return RANK_OF[folder]
    return RANK_OF["modules/*"] if folder.startswith("modules/") else None


def host_include_faults(path, target, name):
    mine, theirs = host_layer(path), host_layer(target)
    if mine is None or theirs is None or mine == theirs or host_rank(mine) is None or host_rank(theirs) is None:
        return
    if host_rank(theirs) >= host_rank(mine):
        yield f"{rel(path)}: {name}: {mine} is not above {theirs}"


def host_folder_faults(path):
    folder = host_layer(path)
    if folder is None or host_rank(folder) is None:
        yield f"{rel(path)}: {rel(path.parent)}/ is not a folder of the host's layers"


def link_faults(tree):
    layer_of = {}
    for library, sources in sorted(tree.host_library_sources.items()):
        folders = sorted({host_layer(source) for source in sources} - {None})
        if len(folders) > 1:
            yield f"host: {library} has sources in more than one layer ({', '.join(folders)})"
        elif folders and host_rank(folders[0]) is not None:
            layer_of[library] = folders[0]
    for library, depends in sorted(tree.host_depends.items()):
        for depend in sorted(depends):
            if library in layer_of and depend in layer_of and layer_of[depend] != layer_of[library] \
                    and host_rank(layer_of[depend]) >= host_rank(layer_of[library]):
                yield f"host: {library} links {depend}, which is not below it"


def main():
    tree = Tree()
    checked = [p for p in tree.files if p.suffix in (".h", ".hpp", ".cpp", ".c") and part_of(p) != "tests"]
    faults = sorted({fault for path in checked for fault in include_faults(tree, path)}
                    | {fault for path in checked if part_of(path) == "host" for fault in host_folder_faults(path)})
    faults += sorted(set(tree.cmake_faults))
    faults += list(link_faults(tree))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
