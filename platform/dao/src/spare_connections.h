#pragma once
// Read-only connections that a database leaves behind when it closes while
// another database of the same file stays open: that one takes them as
// reader connections instead of opening the file again (the check before an
// archive opens reads the file on a connection of its own, closed once the
// archive's own database is open). They close with the file's last database.
#include <sqlite3.h>

#include <string>

namespace dao::spare_connections {

// A database of the file opened.
void opened(const std::string& path);
// A database of the file closes; `spare` (null: none) is its connection,
// kept for the file's other databases or closed when none is open.
void closing(const std::string& path, sqlite3* spare);
// A spare connection of the file, null when there is none.
sqlite3* take(const std::string& path);
// Whether the file has a spare connection now.
bool any(const std::string& path);

}  // namespace dao::spare_connections
