# What the scenarios on a catalogue of their own share (included by their scripts, which get -DBED=,
# the run's folder, and -DTESTBED_INI=, the test bed's drivers).

# The run's folder made anew with the FOLDERS named, and an ODBC configuration of the run's own that
# unixODBC is pointed at: the test bed's drivers with DRIVERS after them, no system data sources, and
# the user's data sources SOURCES.
function(velta_odbc_bed)
  cmake_parse_arguments(ARG "" "DRIVERS;SOURCES" "FOLDERS" ${ARGN})
  file(REMOVE_RECURSE ${BED})
  list(TRANSFORM ARG_FOLDERS PREPEND ${BED}/)
  file(MAKE_DIRECTORY ${ARG_FOLDERS} ${BED}/odbc)
  file(READ ${TESTBED_INI} drivers)
  file(WRITE ${BED}/odbc/odbcinst.ini "${drivers}${ARG_DRIVERS}")
  file(WRITE ${BED}/odbc/odbc.ini "")
  file(WRITE ${BED}/odbc/user.odbc.ini "${ARG_SOURCES}")
  set(ENV{ODBCSYSINI} ${BED}/odbc)
  set(ENV{ODBCINI} ${BED}/odbc/user.odbc.ini)
endfunction()

# The user's data source velta_e2e_prepare on the SQLite catalogue the run makes in its folder.
set(VELTA_PREPARE_SOURCE "[velta_e2e_prepare]\nDriver=SQLite3\nDatabase=${BED}/catalogue.sqlite\n")

# Makes the catalogue: the statements, one a line, run by isql on velta_e2e_prepare.
function(velta_prepare_catalogue statements)
  file(WRITE ${BED}/prepare.sql "${statements}")
  execute_process(COMMAND isql -b velta_e2e_prepare INPUT_FILE ${BED}/prepare.sql RESULT_VARIABLE prepared
    OUTPUT_QUIET)
  if(NOT prepared EQUAL 0)
    message(FATAL_ERROR "isql could not make the catalogue")
  endif()
endfunction()
