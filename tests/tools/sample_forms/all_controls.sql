SELECT EmployeeId, FirstName, LastName FROM Employee WHERE EmployeeId <= 3 ORDER BY EmployeeId;
SELECT COUNT(*) FROM Employee WHERE LastName = 'MacEdwards';
