#!/usr/bin/env python3
"""Another module's own header is on no module's include path: each wrong include of the layer
check's test that a file of modules/ makes by a path the compiler searches fails to compile there,
with the flags the build gives that folder's sources, while the headers a module shows compile.

Usage: wrong_include_compile_test.py SOURCE_DIR BUILD_DIR
"""
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile
import unittest

BUILD = pathlib.Path(sys.argv.pop(2)).resolve()
SOURCE = pathlib.Path(sys.argv.pop(1)).resolve()
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_layers_test import WRONG_INCLUDES  # noqa: E402

# (the folder whose flags compile the include, an include the module may make)
RIGHT_INCLUDES = [
    ("modules/organisation_network", '#include "estimates/exports.h"'),
    ("modules/organisation_network", '#include "estimates/posting_count.h"'),
    ("modules/organisation_network", '#include "estimate_tables.h"'),
    ("modules/commitment_register", '#include "script_bindings/tables.h"'),
    ("modules/commitment_print", '#include "report_session.h"'),
    ("modules/period_closing", '#include "obligation_functions/exports.h"'),
]
DROPPED_WITH_VALUE = {"-o", "-c", "-MF", "-MT", "-MQ"}


def compile_command(folder):
    """The product build's command for a source lying directly in folder (not a test's build of it),
    made to only check a probe's syntax."""
    commands = [e for e in json.loads((BUILD / "compile_commands.json").read_text())
                if pathlib.Path(e["file"]).parent == SOURCE / folder and " -o modules/" in e["command"]]
    entry = min(commands, key=lambda e: e["file"])
    words, kept = shlex.split(entry["command"]), []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word in DROPPED_WITH_VALUE:
            skip = True
        elif word not in ("-MD", "-MMD"):
            kept.append(word)
    return entry["directory"], kept + ["-fsyntax-only"]


class WrongIncludeCompileTest(unittest.TestCase):
    def compile(self, folder, line):
        directory, command = compile_command(folder)
        with tempfile.TemporaryDirectory() as scratch:
            probe = pathlib.Path(scratch) / "probe.cpp"
            probe.write_text(line + "\n")
            return subprocess.run(command + [str(probe)], cwd=directory, capture_output=True, text=True)

    def test_each_wrong_include_of_a_module_fails_to_compile(self):
        probes = [(wrong, name, line) for wrong, name, line, _ in WRONG_INCLUDES
                  if name.startswith("modules/") and "../" not in line]
        self.assertGreater(len(probes), 10)
        for wrong, name, line in probes:
            with self.subTest(wrong):
                header = line.split()[1][1:-1]
                run = self.compile(str(pathlib.PurePosixPath(name).parent), line)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(f"fatal error: {header}: No such file or directory", run.stderr)

    def test_what_a_module_shows_compiles(self):
        for folder, line in RIGHT_INCLUDES:
            with self.subTest(line, folder=folder):
                run = self.compile(folder, line)
                self.assertEqual((run.returncode, run.stderr), (0, ""))


if __name__ == "__main__":
    unittest.main()
