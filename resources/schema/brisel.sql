-- BRISEL's tables: the files attached to documents, and the values of the user fields of records.
CREATE TABLE DocAttach (bookmark INTEGER PRIMARY KEY, Attach_CdDoc INTEGER, Attach_DocRcd INTEGER,
  Attach_Name TEXT COLLATE VNOCASE);
CREATE TABLE UsrFldVal (bookmark INTEGER PRIMARY KEY, UsrFld_Set TEXT COLLATE VNOCASE, UsrFld_Rcd INTEGER,
  UsrFld_Name TEXT COLLATE VNOCASE, UsrFld_Val TEXT);
