#!/usr/bin/env python3
"""Fails unless the library's dynamic symbols are exactly the names its exports.h declares.

Usage: exported_names.py LIBRARY EXPORTS_H
"""
import re
import subprocess
import sys

library, header = sys.argv[1], sys.argv[2]
declared = set(re.findall(r"^PENROOK_API [^(]*?\b(\w+)\(", open(header, encoding="utf-8").read(), re.M))
out = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True, text=True).stdout
defined = {line.split()[-1] for line in out.splitlines() if line.strip()}
# The sections' bounds the linker itself defines are no code of the library.
defined -= {"_init", "_fini", "__bss_start", "_edata", "_end"}
for name in sorted(defined - declared):
    print(f"{library}: {name} is visible but exports.h does not declare it")
for name in sorted(declared - defined):
    print(f"{library}: {name} is declared in exports.h but not exported")
sys.exit(1 if defined != declared or len(declared) != 43 else 0)
