# The administration library's catalogue connection end to end: an SQLite catalogue of three tables
# and an ODBC configuration of the run's own beside an empty working folder, then the scenario's
# story. -DHOST= -DCONFIG= -DSCENARIO= -DGOLDEN= -DBED= (the run's folder) -DTESTBED_INI=
# -DSQLITE_DRIVER= -DPLATFORM_DIR=
include(${CMAKE_CURRENT_LIST_DIR}/odbc_bed.cmake)
velta_odbc_bed(FOLDERS Dos DRIVERS "\n[SQLite plain]\nDriver=${SQLITE_DRIVER}\n" SOURCES "${VELTA_PREPARE_SOURCE}")
velta_prepare_catalogue("create table T1 (a int)\ncreate table T2 (a int)\ncreate table T3 (a int)\n")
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
