-- The register days of legal commitments and the temporary document list.
CREATE TABLE RubD2 (bookmark INTEGER PRIMARY KEY, RubD_Rcd INTEGER, RubD_Nmr INTEGER, RubD_Date TEXT,
  RubD_Year INTEGER, RubD_OuRcd INTEGER);
CREATE TABLE TempDocS (bookmark INTEGER PRIMARY KEY, TDocS_Station INTEGER, TDocS_TypHdr INTEGER,
  TDocS_Rcd INTEGER, TDocS_FldStr1 TEXT COLLATE VNOCASE, TDocS_FldStr2 TEXT COLLATE VNOCASE,
  TDocS_UserSum1 REAL, TDocS_UserSum2 REAL, TDocS_UserSum3 REAL, TDocS_UserSum4 REAL);
