// The handshake with QUENTAR's report engine that both print plug-ins share: a report open raises
// the environment link count (and is counted in debug mode) until it closes; before each band the
// module's dictionaries are copied into the engine's memory fields.
#pragma once

namespace velta::report_print {

enum Band : int { kBand48 = 48, kBand49 = 49, kBand50 = 50 };

// Copies the data fields of the dictionaries this module linked into the fields of the same names
// the environment finds first (the open report's memory fields).
void s_FillMemFieldsFromPicCurMod();

// True when the report opened; it is closed by CloseReport.
bool OpenReport(const char* name);
// Prints a detail band with the current values.
void PrintBand(Band band);
// Non-zero when the user asked to stop.
bool ReportBreak();
bool TemplateHasBand(Band band);
void CloseReport();

}  // namespace velta::report_print
