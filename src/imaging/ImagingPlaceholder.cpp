// Removed once the first imaging sources land.
