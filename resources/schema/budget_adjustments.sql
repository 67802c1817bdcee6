-- The adjustments of planned sums, which the plan rows name by BdjK_Rcd; the budget window lists a
-- plan cell's adjustments.
CREATE TABLE BdjK (bookmark INTEGER PRIMARY KEY, BdjK_Rcd INTEGER, BdjK_OpDat TEXT, BdjK_OdlSm INTEGER,
  BdjK_NewSm INTEGER, BdjK_Nmr TEXT, BdjK_Jrn INTEGER, BdjK_User INTEGER, BdjK_Stat INTEGER, BdjK_EnDat TEXT,
  BdjK_Add TEXT);
CREATE UNIQUE INDEX BdjK_ByRcd ON BdjK (BdjK_Rcd);
