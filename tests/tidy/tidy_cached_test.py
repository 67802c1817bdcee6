#!/usr/bin/env python3
"""The cached clang-tidy run checks again exactly the files a change reaches, and a finding always fails.

Usage: tidy_cached_test.py SOURCE_DIR
"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
SCRIPT = SOURCE / "scripts" / "tidy-cached.py"

TOP_CONFIG = "Checks: '-*,bugprone-suspicious-semicolon'\nWarningsAsErrors: '*'\n"
SUB_CONFIG = "InheritParentConfig: true\n"
FIXTURE = {
    ".clang-tidy": TOP_CONFIG,
    "include/shared.h": "inline int shared() { return 1; }\n",
    "a.cpp": '#include "shared.h"\nint a() { return shared(); }\n',
    "sub/.clang-tidy": SUB_CONFIG,
    "sub/b.cpp": "int b(int x) { return x; }\n",
}
FINDING = "int b(int x) {\n  if (x);\n  return x;\n}\n"

# (what changes, the file written, its new text, the files clang-tidy checks, the run's exit code)
CASES = [
    ("the first run", None, None, ["a.cpp", "sub/b.cpp"], 0),
    ("nothing", None, None, [], 0),
    ("a file", "a.cpp", '#include "shared.h"\nint a() { return shared() + 1; }\n', ["a.cpp"], 0),
    ("nothing again", None, None, [], 0),
    ("a header only one file includes", "include/shared.h", "inline int shared() { return 2; }\n", ["a.cpp"], 0),
    ("the .clang-tidy of a subfolder", "sub/.clang-tidy", SUB_CONFIG + "CheckOptions: []\n", ["sub/b.cpp"], 0),
    ("the top .clang-tidy, which the subfolder's inherits", ".clang-tidy", TOP_CONFIG + "CheckOptions: []\n",
     ["a.cpp", "sub/b.cpp"], 0),
    ("a file now holding a finding", "sub/b.cpp", FINDING, ["sub/b.cpp"], 1),
    ("nothing after the finding", None, None, ["sub/b.cpp"], 1),
    ("the finding mended", "sub/b.cpp", "int b(int x) { return x + 1; }\n", ["sub/b.cpp"], 0),
    ("nothing after the mend", None, None, [], 0),
]


def write_tree(top, files):
    for name, text in files.items():
        path = top / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    (top / "build").mkdir(exist_ok=True)
    commands = [{"directory": str(top / "build"), "file": str(top / name),
                 "command": f"c++ -I{top}/include -std=c++20 -o {name}.o -c {top / name}"}
                for name in ("a.cpp", "sub/b.cpp")]
    (top / "build" / "compile_commands.json").write_text(json.dumps(commands))


class TidyCachedTest(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp())
        self.log = self.scratch / "checked.log"
        # A clang-tidy that notes the file of each check it makes.
        self.wrapper = self.scratch / "clang-tidy"
        self.wrapper.write_text(f'#!/bin/bash\n[ "$1" = --version ] || echo "${{@: -1}}" >> "{self.log}"\n'
                                'exec clang-tidy-14 "$@"\n')
        self.wrapper.chmod(0o755)

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def run_tidy(self, top):
        self.log.write_text("")
        run = subprocess.run([sys.executable, SCRIPT, "-p", "build", "-j", "2", "-clang-tidy-binary", self.wrapper,
                              f"{top}/(sub/)?[ab]"], cwd=top, capture_output=True, text=True,
                             env={**os.environ, "XDG_CACHE_HOME": str(self.scratch / "cache")})
        checked = sorted(str(pathlib.Path(line).relative_to(top)) for line in self.log.read_text().split())
        return run, checked

    def test_checks_again_exactly_the_files_a_change_reaches(self):
        top = self.scratch / "clone"
        write_tree(top, FIXTURE)
        for what, name, text, checked, code in CASES:
            with self.subTest(changed=what):
                if name:
                    (top / name).write_text(text)
                run, ran_on = self.run_tidy(top)
                self.assertEqual(ran_on, checked)
                self.assertEqual(run.returncode, code, run.stdout + run.stderr)
                self.assertEqual(run.stdout.splitlines()[-1], f"clang-tidy: 2 files, {code} failed")
                if code:
                    self.assertIn(f"{top}/sub/b.cpp:2:9: error: potentially unintended semicolon "
                                  "[bugprone-suspicious-semicolon,-warnings-as-errors]", run.stdout)

    def test_a_clone_in_another_folder_takes_the_first_ones_results(self):
        first, second = self.scratch / "first", self.scratch / "elsewhere" / "second"
        write_tree(first, FIXTURE)
        write_tree(second, FIXTURE)
        self.assertEqual(self.run_tidy(first)[1], ["a.cpp", "sub/b.cpp"])
        self.assertEqual(self.run_tidy(second)[1], [])


if __name__ == "__main__":
    unittest.main()
