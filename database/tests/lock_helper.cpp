// A second process for the lock tests.
//   edit <database> <id>  edits the record, reports, waits for a line on
//                         standard input, saves it, reports, waits again
//   add <database> <n> <tag>  adds n records named <tag>-<i>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "zyldb.h"

namespace {

void waitForLine() {
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string mode = argv[1];
    HDBENGINE engine = 0;
    HDBWORKSPACE workspace = 0;
    HDBDATABASE database = 0;
    HDBRECORDSET rs = 0;
    if (dbOpenEngine(&engine, "system.mdw", 1) || dbCreateWorkspace(&workspace, engine, "admin", "") ||
        dbOpenDatabase(&database, workspace, argv[2], 0, 0, nullptr) ||
        dbOpenRecordset(&rs, database, "r", 2, 640))
        return 3;
    if (mode == "edit") {
        const std::string criteria = std::string("[ID] = ") + argv[3];
        int found = 0;
        dbFindFirst(rs, criteria.c_str(), &found);
        std::cout << "edit " << dbEditRec(rs) << std::endl;
        waitForLine();
        dbSetField(rs, "count", 4242);
        std::cout << "update " << dbUpdateRec(rs) << std::endl;
        waitForLine();
    } else if (mode == "add" && argc == 5) {
        int failures = 0;
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            const std::string name = std::string(argv[4]) + "-" + std::to_string(i);
            failures += dbSetFields(rs, 1, "name", name.c_str(), nullptr) != 0;
        }
        std::cout << "added " << failures << std::endl;
    } else {
        return 2;
    }
    dbExitLibrary();
    return 0;
}
