# The administration library's table transfer and application users end to end: an SQLite catalogue
# holding two tables of the installation and the user tables, an ODBC configuration of the run's own,
# the platform folder under the root as the installation lays it out, then the scenario's story.
# -DHOST= -DCONFIG= -DSCENARIO= -DGOLDEN= -DBED= (the run's folder and root) -DTESTBED_INI= -DPLATFORM_DIR=
include(${CMAKE_CURRENT_LIST_DIR}/odbc_bed.cmake)
velta_odbc_bed(FOLDERS Dos Dat store wmero SOURCES "${VELTA_PREPARE_SOURCE}")
velta_prepare_catalogue("\
create table Acct (id integer, amount numeric(20,6), day date, name varchar(40), note varchar(10))
insert into Acct values (1, 1500.25, '2024-02-29', 'Счёт №1', '')
insert into Acct values (2, -0.5, NULL, 'plain', NULL)
create table MDBASES (Db_Rcd integer, Db_Nm varchar(20))
insert into MDBASES values (1, 'FIRM_001')
create table \"User\" (User_Rcd integer, User_Grp integer, User_Nm varchar(32), User_FIO varchar(50))
insert into \"User\" values (1, 1, 'anna', 'Анна')
create table PU (PU_Rcd integer, PU_PwdDate date, PUBlk blob)
create table UserToRole (User_Rcd integer, UserRole_Rcd integer, UserRole_Firm integer, URLink_Flg smallint)
create table Firm (Firm_Rcd integer)
insert into Firm values (1)
")
file(CREATE_LINK ${PLATFORM_DIR} ${BED}/platform SYMBOLIC)
file(CREATE_LINK ${PLATFORM_DIR} ${BED}/wmero/bin SYMBOLIC)
file(WRITE ${BED}/Dos/root.dsn "[DRIVER]\nDRIVER=MERO.MSS\nDATASOURCE=velta_e2e_root\nSERVERDSN=sysdb\n\
[ODBC]\nDRIVER=SQLite3\nDatabase=${BED}/catalogue.sqlite\n")
set(FOLDER ${BED}/run)
set(STORY ON)
include(${CMAKE_CURRENT_LIST_DIR}/run_scenario.cmake)

# What the story left in the catalogue: the table loaded back whole, the new user after the one there
# was, its password block and an access row for firm 0 and the one firm.
file(WRITE ${BED}/check.sql "\
select id || ' ' || amount || ' ' || coalesce(day, '-') || ' ' || name || ' ' || coalesce(note, '-') from Acct order by id
select user_rcd || ' ' || user_grp || ' ' || user_nm from \"User\" order by user_rcd
select pu_rcd || ' ' || length(publk) || ' ' || (pu_pwddate is not null) from PU
select user_rcd || ' ' || userrole_rcd || ' ' || userrole_firm || ' ' || urlink_flg from UserToRole order by userrole_firm
")
execute_process(COMMAND isql -b -d| velta_e2e_prepare INPUT_FILE ${BED}/check.sql OUTPUT_VARIABLE left
  RESULT_VARIABLE checked)
set(expected "1 1500.25 2024-02-29 Счёт №1 \n2 -0.5 - plain -\n1 1 anna\n2 -2147483647 admin\n2 26 1\n\
2 -2147483647 0 0\n2 -2147483647 1 0\n")
if(NOT checked EQUAL 0 OR NOT left STREQUAL expected)
  message(FATAL_ERROR "the catalogue after the story:\n${left}\nexpected:\n${expected}")
endif()
