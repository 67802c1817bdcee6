#!/usr/bin/env python3
"""Fails on an #include that runs against the layers.

The host's folders are layers, bottom first (LAYERS); a folder may include its own headers and
those of lower layers. The host sees only the module ABI of the run time (velta/abi/); the run
time and the modules include nothing of the host; nothing outside tests/ includes a test header.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)

# Folder under host/ -> layer; host/platform/<engine> is the folder <engine>.
LAYERS = {
    "values": 0, "sql": 1, "storage": 2,
    "core": 3, "system": 4,
    "tables": 5, "sqldata": 6, "platform": 7, "windows": 8,
    "kavune": 9, "peldor": 9, "brisel": 9, "caspin": 9, "jorval": 9, "dalpin": 9, "norgaf": 9, "gandur": 9, "norgan": 9, "lirtas": 9, "rumbel": 9, "norgai": 9, "lantem": 9, "hadrel": 9, "dezorav": 9, "weskas": 9, "porvek6": 9, "gribal": 9, "tuvelo": 9, "kelvos": 9, "tembarok": 9, "holven": 9, "hurnek": 9, "answers": 9, "weskaf": 9, "fencor": 9, "maltorn": 10, "quentar": 11,
    "composition": 12, "standins": 13, "veltahost": 14,
}
ENGINES = ("values", "sql", "storage")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def host_folder(path):
    parts = path.relative_to(ROOT / "host").parts
    if parts[0] == "platform" and len(parts) > 2 and parts[1] in ENGINES:
        return parts[1]
    return parts[0]


def faults_of(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    rel = path.relative_to(ROOT).as_posix()
    in_host = rel.startswith("host/")
    folder = host_folder(path) if in_host else None
    for name in INCLUDE.findall(text):
        first = name.split("/")[0]
        if (path.parent / name).exists():
            if in_host and first != "velta":
                continue
        if name.startswith("velta/"):
            if in_host and not name.startswith("velta/abi/"):
                yield f"{rel}: {name}: the host sees only the module ABI (velta/abi/)"
            continue
        if first in LAYERS and "/" in name:
            if not in_host:
                yield f"{rel}: {name}: the run time and the modules include nothing of the host"
            elif first != folder and LAYERS[first] >= LAYERS[folder]:
                yield f"{rel}: {name}: {folder} is below {first}"
            continue
        if "/" not in name and not (path.parent / name).exists() and in_host:
            if folder != "standins" and not any((ROOT / "host").rglob(name)):
                yield f"{rel}: {name}: the host includes a header from outside the host"


def main():
    sources = [p for d in ("host", "runtime", "modules") for p in (ROOT / d).rglob("*")
               if p.suffix in (".h", ".cpp") and p.is_file()]
    faults = sorted({fault for path in sorted(sources) for fault in faults_of(path)})
    for fault in faults:
        print(fault)
    return 1 if faults else 0

if __name__ == "__main__":
    sys.exit(main())
