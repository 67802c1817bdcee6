-- Rows that belong to a budget and go when the register deletes it; the statements read only their budget.
CREATE TABLE BdjChain (bookmark INTEGER PRIMARY KEY, Bdj_Rcd INTEGER);
CREATE TABLE BdjResLst (bookmark INTEGER PRIMARY KEY, Bdj_Rcd INTEGER);
