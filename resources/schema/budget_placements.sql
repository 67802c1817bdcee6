-- The places of a budget's receivers, which the budget window writes when it saves the budget.
CREATE TABLE BdjPlcRcv (bookmark INTEGER PRIMARY KEY, Bdj_Rcd INTEGER, BdjSR_Rcv INTEGER, BdjSR_Place INTEGER,
  BdjPR_AnlRcd INTEGER);
