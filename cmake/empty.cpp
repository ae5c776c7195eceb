// Anchor source for libraries assembled from static parts.
