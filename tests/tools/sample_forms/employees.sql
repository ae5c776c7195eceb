SELECT EmployeeId, FirstName, BirthDate FROM Employee WHERE EmployeeId <= 3 ORDER BY EmployeeId;
