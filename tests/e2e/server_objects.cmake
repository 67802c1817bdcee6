# The administration library's rebuild of the firms' server objects end to end, on the test bed's
# PostgreSQL (run under with-postgres.sh): the general data and two firms as schemas of the database
# velta_compat, the texts and the table registry in the general schema, an old view of firm 1, DSN
# files whose connections work in their schemas, and an ODBC configuration of the run's own.
# -DHOST= -DCONFIG= -DSCENARIO= -DGOLDEN= -DBED= (the run's folder and root) -DTESTBED_INI= -DPLATFORM_DIR=
include(${CMAKE_CURRENT_LIST_DIR}/odbc_bed.cmake)
velta_odbc_bed(FOLDERS Dos Dat wmero)
file(WRITE ${BED}/prepare.sql "\
drop schema if exists general cascade;
drop schema if exists firm001 cascade;
drop schema if exists firm002 cascade;
create schema general;
create schema firm001;
create schema firm002;
create table general.sqlspr (sprspr_cd integer, sqlspr_type integer, spr_cdlng integer, l_sqlspr text);
create table general.rstdb (rstdb_rcd integer, rstdb_type integer);
create table general.rstdbid (rstdbid_id varchar(14), rstdbid_rst integer);
create table general.rstdbuse (rstdb_rcd integer, rstdbuse_mode bytea);
insert into general.rstdb values (1, 3), (2, 2);
insert into general.rstdbid values ('RubRec', 1), ('RubFin', 2);
create table general.rubrec (id integer, name varchar(20));
create table firm001.rubfin (id integer, amount integer);
create table firm002.rubfin (id integer, amount integer);
create view firm001.v_broken as select 'old' as kind;
insert into general.sqlspr values
  (100, 2, 0, 'CREATE VIEW v_rub AS select r.id, f.amount from ~RubRec~ r join /*TABLE*/RubFin f on f.id = r.id'),
  (100, 1, 0, 'CREATE OR REPLACE FUNCTION f_total() RETURNS bigint AS $$ select sum(amount) from ~RubFin~ $$ LANGUAGE sql'),
  (100, 2, 0, 'CREATE VIEW v_broken AS select 100% from'),
  (5386, 2, 0, 'CREATE VIEW v_general AS select 1 as one');
")
execute_process(COMMAND psql -X -q -v ON_ERROR_STOP=1 -d velta_compat -f ${BED}/prepare.sql RESULT_VARIABLE prepared
  OUTPUT_QUIET)
if(NOT prepared EQUAL 0)
  message(FATAL_ERROR "psql could not prepare the schemas")
endif()
file(CREATE_LINK ${PLATFORM_DIR} ${BED}/wmero/bin SYMBOLIC)
foreach(entry ROOT:general FIRM_001:firm001 FIRM_002:firm002)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 file)
  list(GET parts 1 schema)
  file(WRITE ${BED}/Dos/${file}.DSN "[DRIVER]\nDRIVER=MERO.ORA\nDATASOURCE=velta_e2e_${schema}\nSERVERDSN=${schema}\n\
[ODBC]\nDRIVER=PostgreSQL Unicode\nServername=$ENV{PGHOST}\nPort=$ENV{PGPORT}\nDatabase=velta_compat\n\
ConnSettings=SET search_path TO ${schema}, compat\n")
endforeach()
set(FOLDER ${BED}/run)
set(STORY ON)
include(${CMAKE_CURRENT_LIST_DIR}/run_scenario.cmake)
# What the firms hold afterwards: each its view and function, firm 1 its old broken view, the general
# data nothing.
execute_process(COMMAND psql -X -q -At -d velta_compat -c "\
select string_agg(name, ' ' order by name) from (\
select table_schema || '.' || table_name || ':' || coalesce(\
(select string_agg(u.table_schema || '.' || u.table_name, ',' order by 1) from information_schema.view_table_usage u \
where u.view_schema = v.table_schema and u.view_name = v.table_name), '') as name from information_schema.views v \
where table_schema in ('general', 'firm001', 'firm002') union all \
select routine_schema || '.' || routine_name from information_schema.routines \
where routine_schema in ('general', 'firm001', 'firm002')) objects"
  OUTPUT_VARIABLE objects OUTPUT_STRIP_TRAILING_WHITESPACE)
set(expected "firm001.f_total firm001.v_broken: firm001.v_rub:firm001.rubfin,general.rubrec firm002.f_total \
firm002.v_rub:firm002.rubfin,general.rubrec")
if(NOT objects STREQUAL expected)
  message(FATAL_ERROR "the schemas hold ${objects}\nexpected ${expected}")
endif()
