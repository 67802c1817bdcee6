{call spDoIt(:pOrgRcd, 3)}
