-- Oracle's and SQL Server's dictionary forms over PostgreSQL, so that the administration library's
-- portable statements run as written. The DBA role's search_path in this database puts the schema
-- compat before pg_catalog (its replace wins). The tests fill the tables behind the Oracle views.
create schema if not exists compat;
create schema if not exists sys;
create schema if not exists dbo;

create table if not exists compat.ora_users (
  username text primary key, default_tablespace text not null, account_status text not null);
create table if not exists compat.ora_tablespaces (
  tablespace_name text primary key, status text not null, contents text not null);
create table if not exists compat.ora_tables (owner text not null, table_name text not null);
create table if not exists compat.ora_sys_privs (grantee text not null, privilege text not null);
create table if not exists compat.ora_role_privs (grantee text not null, granted_role text not null);
create table if not exists compat.ora_banner (banner text);
create table if not exists compat.mss_files (fileid integer primary key, filename text not null);

create or replace view compat.dba_users as
  select username, default_tablespace, account_status from compat.ora_users;
create or replace view compat.dba_tablespaces as
  select tablespace_name, status, contents from compat.ora_tablespaces;
create or replace view compat.all_tables as select owner, table_name from compat.ora_tables;
create or replace view sys.dba_sys_privs as select grantee, privilege from compat.ora_sys_privs;
create or replace view sys.dba_role_privs as select grantee, granted_role from compat.ora_role_privs;
create or replace view compat.v$version as select banner from compat.ora_banner;

-- Oracle's replace: a NULL replacement deletes the searched text.
create or replace function compat.replace(source text, search text, replacement text) returns text
  language sql immutable as $$ select pg_catalog.replace(source, search, coalesce(replacement, '')) $$;

-- SQL Server's users of the current database, its files, and the login procedures {call ...} reaches.
create or replace view compat.sysusers as select rolname::text as name from pg_catalog.pg_roles;
create or replace view dbo.sysfiles as select fileid, filename from compat.mss_files;

create or replace function compat.sp_addlogin(login text, password text) returns void
  language plpgsql as $$ begin execute format('create role %I login password %L', login, password); end $$;
create or replace function compat.sp_grantdbaccess(login text) returns void
  language plpgsql as $$ begin perform 1 from pg_catalog.pg_roles where rolname = login; end $$;
create or replace function compat.sp_addrolemember(role text, login text) returns void
  language plpgsql as $$ begin perform 1 from pg_catalog.pg_roles where rolname = login; end $$;
create or replace function compat.sp_droplogin(login text) returns void
  language plpgsql as $$ begin execute format('drop role %I', login); end $$;

-- Oracle's constraints of the tables, by schema (owner), table and name.
create or replace view compat.all_constraints as
  select n.nspname::text as owner, c.relname::text as table_name, k.conname::text as constraint_name
  from pg_catalog.pg_constraint k join pg_catalog.pg_class c on c.oid = k.conrelid
  join pg_catalog.pg_namespace n on n.oid = c.relnamespace;
