#!/usr/bin/env python3
"""Fails on an #include or a host library link that runs against the layers (docs/architecture.md).

Usage: check-layers.py [ROOT]  (the source tree; by default the checkout this script is in)

What is what comes from the tree's CMakeLists.txt files:
- A module is a folder of modules/ whose CMakeLists.txt builds one (velta_add_module). Its files
  are its own, except its exports.h, which declares what others call by name.
- A library is code of modules/ that other folders compile in: every header of a folder whose
  nearest CMakeLists.txt builds no module (modules/obligations, the table folders), and in a
  module's folder the header beside a source of a static library that a target of another folder
  of modules/ links (a header and its source share their name).
- A host layer is a folder of host/, and HOST_LAYERS below orders them bottom first, as
  docs/architecture.md draws them: each folder of host/engines/ and host/services/, each host
  module's folder of host/modules/, and the other folders of host/. A host library is a static
  library of host/ (velta_host_layer, or add_library for the engines); its layer is its sources'.
- A test header is any header under tests/.

The rules, each with the fault it prints:
1. Another module is reached only through its exports.h: a file of modules/ includes another
   module's header only when it is that module's exports.h or a library's header.
2. Nothing outside tests/ includes a test header.
3. The run time includes nothing of host/, modules/ or tests/; the administration library
   (dbadmin/) nothing of host/.
4. The host includes no module header, and of the run time only the module ABI (velta/abi/).
5. Every file of host/ is in a folder of HOST_LAYERS. A host layer includes its own headers and
   those of layers below it; a host library's sources lie in one layer, and it lists only libraries
   of layers below it.

An include is resolved as the compiler would: beside the including file, else by its path within
the tree, the including file's own module (or part) first, then the run time's headers, then the
libraries. An include that resolves to nothing in the tree (a system or generated header) passes.
"""
import functools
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
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CALL = re.compile(r"\b(add_library|velta_add_module|velta_host_layer|target_link_libraries)\s*\(([^)]*)\)", re.S)
SOURCE_FILE = re.compile(r"[\w/.-]+\.(?:cpp|c)$")


@functools.cache
def rel(path):
    return path.relative_to(ROOT).as_posix()


def cmake_calls(path):
    text = re.sub(r"#[^\n]*", "", path.read_text(encoding="utf-8", errors="replace"))
    for command, arguments in CALL.findall(text):
        yield command, arguments.split()


class Tree:
    """The files of the tree and what its CMakeLists.txt files make of them."""

    def __init__(self):
        self.files = [p for d in SOURCE_DIRS for p in (ROOT / d).rglob("*") if p.is_file()]
        self.by_tail = {}
        for path in self.files:
            if path.suffix in HEADER_SUFFIXES:
                parts = path.relative_to(ROOT).parts
                for start in range(len(parts)):
                    self.by_tail.setdefault("/".join(parts[start:]), []).append(path)
        self.module_folders = set()
        self.library_free_folders = set()   # folders of modules/ whose CMakeLists.txt builds no module
        self.shared_sources = set()          # sources of module libraries that another folder links
        self.host_library_sources = {}     # a host library's sources
        self.host_depends = {}
        self._read_modules()
        self._read_host()

    def _read_modules(self):
        owner, sources, links = {}, {}, []
        for lists in sorted((ROOT / "modules").rglob("CMakeLists.txt")):
            folder = lists.parent
            builds_module = False
            for command, arguments in cmake_calls(lists):
                if command == "velta_add_module":
                    builds_module = True
                    top = folder.relative_to(ROOT / "modules").parts[0]
                    self.module_folders.add(top)
                    links += [(arguments[0], name) for name in arguments[1:]]
                    owner[arguments[0]] = top
                elif command == "add_library" and len(arguments) > 1 and arguments[1] == "STATIC":
                    owner[arguments[0]] = folder.relative_to(ROOT / "modules").parts[0]
                    sources[arguments[0]] = [folder / s for s in arguments[2:] if SOURCE_FILE.match(s)]
                elif command == "target_link_libraries":
                    links += [(arguments[0], name) for name in arguments[1:]]
            if not builds_module and folder != ROOT / "modules":
                self.library_free_folders.add(folder)
        for user, library in links:
            if library in sources and user in owner and owner[user] != owner[library]:
                self.shared_sources.update(sources[library])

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

    def resolve(self, path, name):
        beside = path.parent / name
        if beside.is_file():
            return beside
        found = self.by_tail.get(name.replace("\\", "/"), [])
        return min(found, key=lambda target: self._preference(path, target), default=None)

    def _preference(self, path, target):
        if unit_of(target) == unit_of(path):
            return 0
        if rel(target).startswith("runtime/include/"):
            return 1
        if self.is_library_header(target):
            return 2
        return 3 if part_of(target) != "tests" else 4

    def is_library_header(self, path):
        if part_of(path) != "modules":
            return False
        folder = path.parent
        while folder != ROOT / "modules" and not (folder / "CMakeLists.txt").is_file():
            folder = folder.parent
        if folder in self.library_free_folders:
            return True
        return any(path.with_suffix(suffix) in self.shared_sources for suffix in (".cpp", ".c"))


@functools.cache
def part_of(path):
    return path.relative_to(ROOT).parts[0]


@functools.cache
def unit_of(path):
    """The part of the tree a file belongs to; a module's folder is a unit of its own."""
    parts = path.relative_to(ROOT).parts
    return "/".join(parts[:2]) if parts[0] == "modules" and len(parts) > 2 else parts[0]


def module_of(tree, path):
    parts = path.relative_to(ROOT).parts
    return parts[1] if parts[0] == "modules" and len(parts) > 2 and parts[1] in tree.module_folders else None


def include_faults(tree, path):
    text = path.read_text(encoding="utf-8", errors="replace")
    where, part = rel(path), part_of(path)
    for name in INCLUDE.findall(text):
        target = tree.resolve(path, name)
        if target is None:
            continue
        to, to_part = rel(target), part_of(target)
        if to_part == "tests" and part != "tests":
            yield f"{where}: {name}: only tests/ includes a test header ({to})"
        elif part == "runtime" and to_part != "runtime":
            yield f"{where}: {name}: the run time includes nothing of {to_part}/ ({to})"
        elif part == "host" and to_part == "modules":
            yield f"{where}: {name}: the host includes no module header ({to})"
        elif part == "host" and to_part == "runtime" and not to.startswith("runtime/include/velta/abi/"):
            yield f"{where}: {name}: the host sees only the module ABI of the run time (velta/abi/)"
        elif part == "host" and to_part == "host":
            yield from host_include_faults(path, target, name)
        elif part == "dbadmin" and to_part == "host":
            yield f"{where}: {name}: the administration library includes nothing of the host ({to})"
        elif part in ("runtime", "modules") and to_part == "host":
            yield f"{where}: {name}: the run time and the modules include nothing of the host ({to})"
        elif part == "modules" and to_part == "modules":
            owner = module_of(tree, target)
            if owner is not None and owner != module_of(tree, path) and target.name != "exports.h" \
                    and not tree.is_library_header(target):
                yield f"{where}: {name}: another module is reached only through its exports.h ({to})"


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
    faults += list(link_faults(tree))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
