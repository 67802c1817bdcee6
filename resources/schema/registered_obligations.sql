-- What the budget module reads of the host: for its obligation imports the business process of an
-- accounting object, a counterparty's main account, the counterparty of a store invoice and of an
-- account, and the address DEZORAV keeps with a new bank; the users' names.
ALTER TABLE SOu ADD COLUMN Ou_CdBp INTEGER DEFAULT 0;
ALTER TABLE PtnRk ADD COLUMN Ptn_SchRch TEXT COLLATE VNOCASE;
ALTER TABLE SklNk ADD COLUMN SklNk_KAgRcd INTEGER DEFAULT 0;
ALTER TABLE Acc ADD COLUMN Acc_KAgRcd INTEGER DEFAULT 0;
ALTER TABLE Bank ADD COLUMN Bank_Adr TEXT COLLATE VNOCASE;
-- The users by number with their names, which the budget's filter views are named after.
CREATE TABLE Users (bookmark INTEGER PRIMARY KEY, User_Rcd INTEGER, User_Nm TEXT COLLATE VNOCASE);
