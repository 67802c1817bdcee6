-- The analytics references the budget tree's levels read besides those of host_tables.sql.
-- Responsibility centres, in a hierarchy through CelmonOtv_Par (0 the top).
CREATE TABLE CelmonOtv (bookmark INTEGER PRIMARY KEY, CelmonOtv_Rcd INTEGER, CelmonOtv_Par INTEGER DEFAULT 0,
  CelmonOtv_KrCd TEXT COLLATE VNOCASE, CelmonOtv_Nm TEXT COLLATE VNOCASE);
-- Journals a user (UsrOu_Role 0) or a role (1) may use for a document kind.
CREATE TABLE UserOuJRLs (bookmark INTEGER PRIMARY KEY, UsrJRLs_CdJR INTEGER, UsrJRLs_CdDoc INTEGER,
  UsrOu_Role INTEGER DEFAULT 0, UsrOu_CdUsr INTEGER DEFAULT 0);
-- Custom dictionaries: entries of dictionary SprF_CdSpr (a receiver kind plus 99000), grouped through
-- SprF_Own (0 the top), with their one-byte kind SprF_BDK.
CREATE TABLE SprFAnl (bookmark INTEGER PRIMARY KEY, SprF_CdSpr INTEGER, SprF_Rcd INTEGER, SprF_Own INTEGER DEFAULT 0,
  SprF_Cd TEXT COLLATE VNOCASE, SprF_Nm1 TEXT COLLATE VNOCASE, SprF_BDK INTEGER DEFAULT 0);
-- Which element of one analytics kind admits which of another: the link rules between a structure's levels.
CREATE TABLE AnlAccord (bookmark INTEGER PRIMARY KEY, AnlAc_SFrom INTEGER, AnlAc_STo INTEGER, AnlAc_SRFrom INTEGER,
  AnlAc_SRTo INTEGER);
CREATE INDEX AnlAccord_ByKinds ON AnlAccord (AnlAc_SFrom, AnlAc_STo);
