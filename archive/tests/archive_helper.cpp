// A second process for the tests of archives shared between processes.
//   insert <archive> <n> <tag>  inserts n small images named <tag>-<i>
//   lock <archive> <id> <file>  holds the record's row until the file exists
//                               (id 0: the insertion lock, the system row)
//   move <archive> <target>     moves the files of every record to target
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "file_buffer.h"
#include "archive/selection.h"
#include "commands.h"
#include "document.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "module_state.h"
#include "texts.h"
#include "win/modal_answers.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string mode = argv[1], archive = argv[2];
    arc::setModuleInstance(GetModuleHandle(nullptr));
    // Every question is answered yes and every dialog taken as it is
    // proposed (no one watches this process).
    winSetMessageBoxHandler([](HWND, LPCSTR, LPCSTR, UINT, void*) { return IDYES; }, nullptr);
    winSetModalDialogHandler([](HWND, void*) { return static_cast<int>(IDOK); }, nullptr);
    arcDefineInsertHooks();
    CArcDoc* doc = arcOpenArchive(archive);
    if (!doc) return 3;
    if (mode == "insert") {
        const WORD image = imgAlloc(16, 16, 1);
        for (int i = 1; i <= std::atoi(argv[3]); ++i) {
            bmpWritePixel(image, i % 16, i / 16 % 16, 200, 1);
            int id = -1;
            const std::string name = std::string(argv[4]) + "-" + std::to_string(i);
            if (arcFileBuffer(doc, image, name, &id) != 0) return 4;
        }
        std::cout << "inserted" << std::endl;
    } else if (mode == "lock") {
        const bool system = std::atoi(argv[3]) == 0;
        const HDBRECORDSET rows = system ? doc->Sys() : doc->Images();
        int found = 0;
        if (!system) dbFindFirst(rows, (std::string("[Record ID] = ") + argv[3]).c_str(), &found);
        std::cout << "edit " << dbEditRec(rows) << std::endl;
        while (::access(argv[4], F_OK) != 0) ::usleep(20000);
        dbCancelUpdate(rows);
    } else if (mode == "move") {
        doc->SelectRecords(doc->RecordCount() - 1, false, false);
        std::cout << "moving " << doc->Selection().Selected().size() << std::endl;
        std::cout << "moved " << dbMoveFiles(argv[3]) << std::endl;
    }
    arcCloseAllArchives();
    arc::closeEngine();
    return 0;
}
