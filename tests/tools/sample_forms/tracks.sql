SELECT TrackId, GenreId FROM Track WHERE TrackId <= 3 ORDER BY TrackId;
SELECT COUNT(*) FROM Track WHERE GenreId = 2;
