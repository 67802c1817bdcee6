#!/usr/bin/env python3
"""clang-tidy over the files of a compile database, each file checked only when its content changed.
  tidy-cached.py -p BUILD_TREE [-j N] [-extra-arg ARG]... [FILE_REGEX]...   (run at the source tree's top)
A file's key hashes its preprocessed text (every header it reaches), its compile commands, the
.clang-tidy files that apply to it, clang-tidy's version and the extra arguments, with the source
tree's path taken out so that clones in other folders share the keys. A clean result is an empty
file named by its key in ${XDG_CACHE_HOME:-~/.cache}/velta-tidy; a file with any finding is never kept.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

INHERITS = re.compile(r"^InheritParentConfig:\s*true\s*$", re.M)
# Options that name the compiler's outputs; the preprocessor writes to stdout instead.
OUTPUT_OPTIONS = {"-o", "-MF", "-MT", "-MQ"}
OUTPUT_FLAGS = {"-c", "-MD", "-MMD"}


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-p", dest="build", required=True)
    parser.add_argument("-j", dest="jobs", type=int, default=os.cpu_count())
    parser.add_argument("-clang-tidy-binary", dest="clang_tidy", default="clang-tidy-14")
    parser.add_argument("-clang-binary", dest="clang", default="clang-14")
    parser.add_argument("-extra-arg", dest="extra_args", action="append", default=[])
    parser.add_argument("files", nargs="*", default=[".*"])
    return parser.parse_args()


def store_folder():
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    folder = pathlib.Path(cache) / "velta-tidy"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def compile_commands(build):
    """Every command of each file, as clang-tidy -p runs them all."""
    commands = {}
    for entry in json.loads((pathlib.Path(build) / "compile_commands.json").read_text()):
        args = entry.get("arguments") or shlex.split(entry["command"])
        name = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        commands.setdefault(name, []).append((entry["directory"], args))
    return commands


def preprocess_command(clang, args, extra_args):
    """The compile command with clang as its compiler, writing the preprocessed text to stdout."""
    kept, rest = [clang], iter(args[1:])
    for arg in rest:
        if arg in OUTPUT_OPTIONS:
            next(rest)
        elif arg not in OUTPUT_FLAGS:
            kept.append(arg)
    return kept + extra_args + ["-E"]


def tidy_configs(name):
    """The .clang-tidy files clang-tidy reads for the file: the nearest one and those it inherits."""
    configs = []
    for folder in pathlib.Path(name).parents:
        config = folder / ".clang-tidy"
        if config.is_file():
            text = config.read_text()
            configs.append((str(config), text))
            if not INHERITS.search(text):
                break
    return configs


def file_key(name, commands, options, common):
    """The key of the file's content, or None when the preprocessor fails (clang-tidy then tells why)."""
    root = os.getcwd()
    digest = hashlib.sha256(common)
    for directory, args in commands:
        run = subprocess.run(preprocess_command(options.clang, args, options.extra_args), cwd=directory,
                             capture_output=True, text=True)
        if run.returncode != 0:
            return None
        for part in [directory, *args, run.stdout]:
            digest.update(part.replace(root, "<top>").encode() + b"\0")
    for config, text in tidy_configs(name):
        digest.update(config.replace(root, "<top>").encode() + b"\0" + text.encode() + b"\0")
    return digest.hexdigest()


def check(name, commands, options, common, store):
    """(whether the file is clean, clang-tidy's output when it ran and was not)"""
    key = file_key(name, commands, options, common)
    if key and (store / key).exists():
        return True, ""
    run = subprocess.run([options.clang_tidy, "-p=" + options.build, "-quiet",
                          *("-extra-arg=" + arg for arg in options.extra_args), name],
                         capture_output=True, text=True)
    output = run.stdout + run.stderr
    # With WarningsAsErrors a finding fails clang-tidy; a warning it lets pass is shown but never kept.
    clean = run.returncode == 0 and not re.search(r": (warning|error):", output)
    if clean and key:
        (store / key).touch()
    return run.returncode == 0, "" if clean else f"clang-tidy {name}\n{output}"


def main():
    options = parse_args()
    options.build = os.path.abspath(options.build)
    version = subprocess.run([options.clang_tidy, "--version"], capture_output=True, text=True, check=True)
    common = "\0".join([version.stdout, *options.extra_args]).encode()
    selected = re.compile("|".join(options.files))
    commands = {name: cmds for name, cmds in compile_commands(options.build).items() if selected.search(name)}
    store = store_folder()
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        jobs = [pool.submit(check, name, cmds, options, common, store) for name, cmds in sorted(commands.items())]
        for job in jobs:
            passed, output = job.result()
            failed += not passed
            print(output, end="", flush=True)
    print(f"clang-tidy: {len(commands)} files, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
