#!/usr/bin/env python3
"""The layer check passes on a copy of the tree and fails on one wrong include or link per rule.

Usage: check_layers_test.py SOURCE_DIR
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
CHECK = SOURCE / "scripts" / "check-layers.py"
COPIED = ("host", "runtime", "modules", "dbadmin", "tests", "bench")
KEPT = (".h", ".hpp", ".inc", ".cpp", ".c")

# (what is wrong, the file written, the line it holds, the fault the check prints)
WRONG_INCLUDES = [
    ("a module reaches another module's own header",
     "modules/legal_commitments/wrong.cpp", '#include "financial_obligations/form.h"',
     "modules/legal_commitments/wrong.cpp: financial_obligations/form.h: another module is reached only "
     "through its exports.h (modules/financial_obligations/form.h)"),
    ("a module reaches another module's own header by its bare name",
     "modules/commitment_register/wrong.cpp", '#include "journal_rows.h"',
     "modules/commitment_register/wrong.cpp: journal_rows.h: another module is reached only through its "
     "exports.h (modules/financial_obligations/settlements/journal_rows.h)"),
    ("a module includes a test header",
     "modules/estimates/wrong.cpp", '#include "host_fixture.h"',
     "modules/estimates/wrong.cpp: host_fixture.h: only tests/ includes a test header "
     "(tests/support/host_fixture.h)"),
    ("the host includes a test header",
     "host/modules/kavune/wrong.cpp", '#include "neighbour_fakes.h"',
     "host/modules/kavune/wrong.cpp: neighbour_fakes.h: only tests/ includes a test header "
     "(tests/support/neighbour_fakes.h)"),
    ("the run time includes a test header",
     "runtime/src/wrong.cpp", '#include "query_rows.h"',
     "runtime/src/wrong.cpp: query_rows.h: only tests/ includes a test header (tests/support/query_rows.h)"),
    ("the run time includes the host",
     "runtime/src/wrong.cpp", '#include "core/host.h"',
     "runtime/src/wrong.cpp: core/host.h: the run time includes nothing of host/ (host/core/host.h)"),
    ("a module includes the host",
     "modules/estimates/wrong.cpp", '#include "windows/window_system.h"',
     "modules/estimates/wrong.cpp: windows/window_system.h: the run time and the modules include nothing of "
     "the host (host/services/windows/window_system.h)"),
    ("the administration library includes the host",
     "dbadmin/wrong.cpp", '#include "core/host.h"',
     "dbadmin/wrong.cpp: core/host.h: the administration library includes nothing of the host (host/core/host.h)"),
    ("the host includes a module header",
     "host/modules/kavune/wrong.cpp", '#include "legal_commitments/exports.h"',
     "host/modules/kavune/wrong.cpp: legal_commitments/exports.h: the host includes no module header "
     "(modules/legal_commitments/include/legal_commitments/exports.h)"),
    ("the host includes the run time beyond the module ABI",
     "host/modules/kavune/wrong.cpp", '#include "velta/tables.h"',
     "host/modules/kavune/wrong.cpp: velta/tables.h: the host sees only the module ABI of the run time, velta/abi/ "
     "(runtime/include/velta/tables.h)"),
    ("a host layer includes a layer above it",
     "host/services/tables/wrong.cpp", '#include "windows/window_system.h"',
     "host/services/tables/wrong.cpp: windows/window_system.h: services/tables is not above services/windows"),
    ("an engine includes a service",
     "host/engines/storage/wrong.cpp", '#include "tables/base_service.h"',
     "host/engines/storage/wrong.cpp: tables/base_service.h: engines/storage is not above services/tables"),
    ("a host module includes another of its layer",
     "host/modules/jorval/wrong.cpp", '#include "hadrel/card_engine.h"',
     "host/modules/jorval/wrong.cpp: hadrel/card_engine.h: modules/jorval is not above modules/hadrel"),
    ("a host module includes the kernel above it",
     "host/modules/jorval/wrong.cpp", '#include "maltorn/kernel.h"',
     "host/modules/jorval/wrong.cpp: maltorn/kernel.h: modules/jorval is not above modules/maltorn"),
    ("a host file outside the layers' folders",
     "host/services/wrong.cpp", '#include "core/host.h"',
     "host/services/wrong.cpp: host/services/ is not a folder of the host's layers"),
    ("a module reaches another module's own header in angle brackets",
     "modules/organisation_network/wrong.cpp", "#include <estimates/estimate_edit.h>",
     "modules/organisation_network/wrong.cpp: estimates/estimate_edit.h: another module is reached only "
     "through its exports.h (modules/estimates/estimate_edit.h)"),
    ("a module reaches another module's own header by a relative path",
     "modules/legal_commitments/wrong.cpp", '#include "../estimates/estimate_edit.h"',
     "modules/legal_commitments/wrong.cpp: ../estimates/estimate_edit.h: another module is reached only "
     "through its exports.h (modules/estimates/estimate_edit.h)"),
    ("a module reaches the own header of a module whose exports it may include",
     "modules/organisation_network/wrong.cpp", '#include "estimates/posting.h"',
     "modules/organisation_network/wrong.cpp: estimates/posting.h: another module is reached only "
     "through its exports.h (modules/estimates/posting.h)"),
    ("a print plug-in reaches the other print plug-in's header",
     "modules/commitment_print/wrong.cpp", '#include "obligation_register.h"',
     "modules/commitment_print/wrong.cpp: obligation_register.h: another module is reached only "
     "through its exports.h (modules/obligation_print/obligation_register.h)"),
    ("a print plug-in reaches the other's header by a relative path",
     "modules/obligation_print/wrong.cpp", '#include "../commitment_print/print_jobs.h"',
     "modules/obligation_print/wrong.cpp: ../commitment_print/print_jobs.h: another module is reached only "
     "through its exports.h (modules/commitment_print/print_jobs.h)"),
    ("a print plug-in reaches the closer's header",
     "modules/obligation_print/wrong.cpp", "#include <period_closing/closer.h>",
     "modules/obligation_print/wrong.cpp: period_closing/closer.h: another module is reached only "
     "through its exports.h (modules/period_closing/closer.h)"),
    ("the closer reaches a print plug-in's header",
     "modules/period_closing/wrong.cpp", '#include "print_jobs.h"',
     "modules/period_closing/wrong.cpp: print_jobs.h: another module is reached only "
     "through its exports.h (modules/commitment_print/print_jobs.h)"),
    ("the report-print library reaches a print plug-in's header",
     "modules/report_print/wrong.cpp", '#include "obligation_register.h"',
     "modules/report_print/wrong.cpp: obligation_register.h: another module is reached only "
     "through its exports.h (modules/obligation_print/obligation_register.h)"),
    ("a host layer includes a layer above it by a relative path",
     "host/services/tables/wrong.cpp", '#include "../windows/window_system.h"',
     "host/services/tables/wrong.cpp: ../windows/window_system.h: services/tables is not above services/windows"),
    ("the run time includes the host by a relative path",
     "runtime/src/wrong.cpp", '#include "../../host/core/host.h"',
     "runtime/src/wrong.cpp: ../../host/core/host.h: the run time includes nothing of host/ (host/core/host.h)"),
    ("the host includes the administration library",
     "host/core/wrong.cpp", '#include "table_store.h"',
     "host/core/wrong.cpp: table_store.h: the host includes nothing of the administration library "
     "(dbadmin/table_store.h)"),
    ("the administration library includes the host in angle brackets",
     "dbadmin/wrong.cpp", "#include <services/platform/platform.h>",
     "dbadmin/wrong.cpp: services/platform/platform.h: the administration library includes nothing of the host "
     "(host/services/platform/platform.h)"),
    ("the administration library includes a module header",
     "dbadmin/wrong.cpp", '#include "named_query.h"',
     "dbadmin/wrong.cpp: named_query.h: the administration library includes no module header "
     "(modules/obligations/named_query.h)"),
    ("a module includes the administration library",
     "modules/estimates/wrong.cpp", '#include "catalogue_connection.h"',
     "modules/estimates/wrong.cpp: catalogue_connection.h: the modules include nothing of the administration "
     "library (dbadmin/catalogue_connection.h)"),
    ("the host includes a bench header",
     "host/core/wrong.cpp", '#include "bench_options.h"',
     "host/core/wrong.cpp: bench_options.h: only bench/ includes a bench header (bench/bench_options.h)"),
    ("a module includes a bench header",
     "modules/estimates/wrong.cpp", '#include "paired_runs.h"',
     "modules/estimates/wrong.cpp: paired_runs.h: only bench/ includes a bench header (bench/paired_runs.h)"),
    ("a benchmark includes a test header",
     "bench/wrong.cpp", '#include "host_fixture.h"',
     "bench/wrong.cpp: host_fixture.h: only tests/ includes a test header (tests/support/host_fixture.h)"),
    ("a bench module includes the host",
     "bench/modules/wrong.cpp", '#include "core/host.h"',
     "bench/modules/wrong.cpp: core/host.h: the run time and the modules include nothing of the host "
     "(host/core/host.h)"),
]

LINKED = "velta_host_layer(velta_dalpin SOURCES dalpin/site_dictionary.cpp DEPENDS velta_core)"
HOST_MODULES = "host/modules/CMakeLists.txt"
# (what is wrong, the CMakeLists.txt edited, the text replaced, its replacement, the fault the check prints)
WRONG_LISTS = [
    ("a module shows the others its whole folder",
     "modules/estimates/CMakeLists.txt", "INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/include",
     "INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR}",
     "modules/estimates/CMakeLists.txt: its INCLUDE_DIR shows the others modules/estimates/, the module whole"),
    ("a library another module links shows it the whole module",
     "modules/estimates/tables/CMakeLists.txt",
     "target_include_directories(velta_estimate_tables PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})",
     "target_include_directories(velta_estimate_tables PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} "
     "${CMAKE_CURRENT_SOURCE_DIR}/..)",
     "modules/estimates/tables/CMakeLists.txt: velta_estimate_tables, which velta_molvex_routines links, shows "
     "the others modules/estimates/, the module whole"),
    ("a host library links a layer above it",
     HOST_MODULES, LINKED,
     "velta_host_layer(velta_dalpin SOURCES dalpin/site_dictionary.cpp DEPENDS velta_core velta_maltorn)",
     "host: velta_dalpin links velta_maltorn, which is not below it"),
    ("a host library links another host module",
     HOST_MODULES, LINKED,
     "velta_host_layer(velta_dalpin SOURCES dalpin/site_dictionary.cpp DEPENDS velta_core velta_holven)",
     "host: velta_dalpin links velta_holven, which is not below it"),
    ("a host library spans two layers",
     HOST_MODULES, LINKED,
     "velta_host_layer(velta_dalpin SOURCES dalpin/site_dictionary.cpp holven/group_access.cpp DEPENDS velta_core)",
     "host: velta_dalpin has sources in more than one layer (modules/dalpin, modules/holven)"),
]


class LayerCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.root = pathlib.Path(cls.scratch.name)
        for part in COPIED:
            for path in (SOURCE / part).rglob("*"):
                if path.is_file() and (path.suffix in KEPT or path.name == "CMakeLists.txt"):
                    copy = cls.root / path.relative_to(SOURCE)
                    copy.parent.mkdir(parents=True, exist_ok=True)
                    shutil.copyfile(path, copy)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def check(self):
        run = subprocess.run([sys.executable, str(CHECK), str(self.root)], capture_output=True, text=True)
        return run.returncode, run.stdout.splitlines()

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(self.check(), (0, []))

    def test_each_wrong_include_fails(self):
        for wrong, name, line, fault in WRONG_INCLUDES:
            with self.subTest(wrong):
                path = self.root / name
                path.write_text(line + "\n")
                try:
                    self.assertEqual(self.check(), (1, [fault]))
                finally:
                    path.unlink()

    def test_each_wrong_cmake_list_fails(self):
        for wrong, name, kept_text, wrong_text, fault in WRONG_LISTS:
            with self.subTest(wrong):
                lists = self.root / name
                kept = lists.read_text()
                self.assertIn(kept_text, kept)
                lists.write_text(kept.replace(kept_text, wrong_text))
                try:
                    self.assertEqual(self.check(), (1, [fault]))
                finally:
                    lists.write_text(kept)


if __name__ == "__main__":
    unittest.main()
