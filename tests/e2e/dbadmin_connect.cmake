# The administration library's catalogue connection end to end: an SQLite catalogue of three tables
# and an ODBC configuration of the run's own beside an empty working folder, then the scenario's
# story. -DHOST= -DCONFIG= -DSCENARIO= -DGOLDEN= -DBED= (the run's folder) -DTESTBED_INI=
# -DSQLITE_DRIVER= -DPLATFORM_DIR=
file(REMOVE_RECURSE ${BED})
file(MAKE_DIRECTORY ${BED}/Dos ${BED}/odbc)
file(READ ${TESTBED_INI} drivers)
file(WRITE ${BED}/odbc/odbcinst.ini "${drivers}\n[SQLite plain]\nDriver=${SQLITE_DRIVER}\n")
file(WRITE ${BED}/odbc/odbc.ini "")
file(WRITE ${BED}/odbc/user.odbc.ini "[velta_e2e_prepare]\nDriver=SQLite3\nDatabase=${BED}/catalogue.sqlite\n")
set(ENV{ODBCSYSINI} ${BED}/odbc)
set(ENV{ODBCINI} ${BED}/odbc/user.odbc.ini)
file(WRITE ${BED}/prepare.sql "create table T1 (a int)\ncreate table T2 (a int)\ncreate table T3 (a int)\n")
execute_process(COMMAND isql -b velta_e2e_prepare INPUT_FILE ${BED}/prepare.sql RESULT_VARIABLE prepared
  OUTPUT_QUIET)
if(NOT prepared EQUAL 0)
  message(FATAL_ERROR "isql could not make the catalogue")
endif()
file(CREATE_LINK ${PLATFORM_DIR} ${BED}/platform SYMBOLIC)
foreach(dsn root plain)
  set(driver SQLite3)
  if(dsn STREQUAL plain)
    set(driver "SQLite plain")
  endif()
  file(WRITE ${BED}/Dos/${dsn}.dsn "[DRIVER]\nDRIVER=MERO.MSS\nDATASOURCE=velta_e2e_${dsn}\nSERVERDSN=sysdb\n\
[ODBC]\nDRIVER=${driver}\nDatabase=${BED}/catalogue.sqlite\n")
endforeach()
set(FOLDER ${BED}/run)
set(STORY ON)
include(${CMAKE_CURRENT_LIST_DIR}/run_scenario.cmake)
