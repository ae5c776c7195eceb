SELECT AlbumId, Title, ArtistId FROM Album WHERE AlbumId <= 3 ORDER BY AlbumId;
SELECT COUNT(*) FROM Album WHERE ArtistId = 3;
