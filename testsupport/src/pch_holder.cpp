// Owns the precompiled GoogleTest headers that every test program reuses;
// built, never run.
int main() { return 0; }
