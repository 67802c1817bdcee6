SELECT TOP 1 {fn ucase(Left(a.Name, 3) + 'x')}, CONVERT(varchar(10), a.Dt, 104), ISNULL(a.Sm, 0) FROM T a WHERE a.Dt >= {d '2024-01-01'} AND a.Code LIKE '%ab%'
