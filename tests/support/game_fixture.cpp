// Shared fixture of the game tests (filled in with the game library).
