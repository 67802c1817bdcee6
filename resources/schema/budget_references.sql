-- The analytics references the budget tree's levels read besides those of host_tables.sql.
-- A dictionary's entries keep their level in it (1 the top) beside their parent.
-- Responsibility centres, in a hierarchy through CelmonOtv_Par (0 the top).
CREATE TABLE CelmonOtv (bookmark INTEGER PRIMARY KEY, CelmonOtv_Rcd INTEGER, CelmonOtv_Par INTEGER DEFAULT 0,
  CelmonOtv_KrCd TEXT COLLATE VNOCASE, CelmonOtv_Nm TEXT COLLATE VNOCASE, CelmonOtv_Lev INTEGER DEFAULT 1);
-- Subdivisions, under SprPdr_PRcd, valid from SprPdr_DatN to SprPdr_DatK.
CREATE TABLE SprPdr1 (bookmark INTEGER PRIMARY KEY, SprPdr_Rcd INTEGER, SprPdr_PRcd INTEGER DEFAULT 0,
  SprPdr_Pd TEXT COLLATE VNOCASE, SprPdr_Nm TEXT COLLATE VNOCASE, SprPdr_Lev INTEGER DEFAULT 1,
  SprPdr_DatN TEXT DEFAULT '1876-12-31', SprPdr_DatK TEXT DEFAULT '1876-12-31');
-- Journals a user (UsrOu_Role 0) or a role (1) may use for a document kind.
CREATE TABLE UserOuJRLs (bookmark INTEGER PRIMARY KEY, UsrJRLs_CdJR INTEGER, UsrJRLs_CdDoc INTEGER,
  UsrOu_Role INTEGER DEFAULT 0, UsrOu_CdUsr INTEGER DEFAULT 0);
-- Custom dictionaries: entries of dictionary SprF_CdSpr (a receiver kind plus 99000), grouped through
-- SprF_Own (0 the top), with their one-byte kind SprF_BDK.
CREATE TABLE SprFAnl (bookmark INTEGER PRIMARY KEY, SprF_CdSpr INTEGER, SprF_Rcd INTEGER, SprF_Own INTEGER DEFAULT 0,
  SprF_Cd TEXT COLLATE VNOCASE, SprF_Nm1 TEXT COLLATE VNOCASE, SprF_BDK INTEGER DEFAULT 0, SprF_Lvl INTEGER DEFAULT 1);
-- Which element of one analytics kind admits which of another: the link rules between a structure's levels.
CREATE TABLE AnlAccord (bookmark INTEGER PRIMARY KEY, AnlAc_SFrom INTEGER, AnlAc_STo INTEGER, AnlAc_SRFrom INTEGER,
  AnlAc_SRTo INTEGER);
CREATE INDEX AnlAccord_ByKinds ON AnlAccord (AnlAc_SFrom, AnlAc_STo);
