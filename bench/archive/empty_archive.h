#pragma once
// The start of the archive benchmarks: the module set up without message
// boxes and an empty archive made by command 3462 and closed again, to be
// filled through SQLite. False when the archive could not be made.
#include <string>

#include "commands.h"
#include "hosa/arguments.h"
#include "texts.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

inline bool benchMakeEmptyArchive(const std::string& name, const std::string& db, const std::string& images) {
    arc::setModuleInstance(GetModuleHandle(nullptr));
    utlEnableWarnings(FALSE);
    appWriteProfileInt("Database", "VolumeSize", 0, 1);
    const tagHOSAARG args[] = {
        {TRUE, 0, name.c_str()}, {TRUE, 0, db.c_str()}, {TRUE, 0, images.c_str()}, {TRUE, 0, ""}, {FALSE, -1, nullptr}};
    tagHOSAARGS list{5, args};
    tagHOSACMD command{};
    command.pArgs = &list;
    const bool made = arcCmdNewArchive(&command) == 1;
    arcCloseAllArchives();
    return made;
}
