// What the database engine keeps beside a report file goes with it.
#include "report_database.h"

#include <unistd.h>

namespace {

constexpr const char* kEngineFileSuffixes[] = {"-wal", "-shm", "-lock"};

}  // namespace

void repDeleteEngineFiles(const std::string& report) {
    for (const char* suffix : kEngineFileSuffixes) ::unlink((report + suffix).c_str());
}
