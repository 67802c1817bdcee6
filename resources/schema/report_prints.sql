-- What the obligation prints read of the host besides: a counterparty's full name.
ALTER TABLE PtnRk ADD COLUMN Ptn_NmFull TEXT COLLATE VNOCASE;
