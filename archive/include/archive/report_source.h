#pragma once
// A report's data source made from the active archive: a new archive of
// the same structure, opened read-only, holding copies of the selected
// records that keep their files where they are.

extern "C" {

// The same as dbCreateReportSourceEx with flags 0.
int dbCreateReportSource(const char* name, const char* directory, int, int);
// Creates the archive name in directory (its database and image
// directory) with the active archive's structure, opens it and copies the
// active archive's selected records into it; flags bit 0 leaves out the
// thumbnails of the copies. 0, or -1 without a name, a directory or an
// active archive, or when the archive cannot be made or filled.
int dbCreateReportSourceEx(const char* name, const char* directory, int flags, int, int);

}  // extern "C"
