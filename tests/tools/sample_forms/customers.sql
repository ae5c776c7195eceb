SELECT CustomerId, FirstName, Company FROM Customer WHERE CustomerId <= 4 ORDER BY CustomerId;
SELECT COUNT(*) FROM Customer WHERE Company = 'Korvane Ltd';
