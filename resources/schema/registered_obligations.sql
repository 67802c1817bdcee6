-- What the budget module's obligation imports read of the host: the business process of an
-- accounting object, a counterparty's main account, the counterparty of a store invoice and of an
-- account, and the address DEZORAV keeps with a new bank.
ALTER TABLE SOu ADD COLUMN Ou_CdBp INTEGER DEFAULT 0;
ALTER TABLE PtnRk ADD COLUMN Ptn_SchRch TEXT COLLATE VNOCASE;
ALTER TABLE SklNk ADD COLUMN SklNk_KAgRcd INTEGER DEFAULT 0;
ALTER TABLE Acc ADD COLUMN Acc_KAgRcd INTEGER DEFAULT 0;
ALTER TABLE Bank ADD COLUMN Bank_Adr TEXT COLLATE VNOCASE;
