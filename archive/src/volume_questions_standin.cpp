// The volume questions while their dialogs are not part of this build:
// every question is answered as a user who cancels would answer it, so
// nothing is ever created or chosen on a guess.
#include "volumes.h"

#include <algorithm>

#include "util.h"

std::string CArcVolumes::MakeDefaultVolumeName(const std::string& archiveName, int n) const {
    if (n < 1) n = Count() + 1;
    std::string name = arcUtil().Format(3731, archiveName.c_str(), n);
    if (name.size() > 20) name = arcUtil().Format(3732, archiveName.c_str(), n);
    if (name.size() > 20) {
        const size_t room = 20 - std::min<size_t>(20, arcUtil().Format(3733, "", n).size());
        name = arcUtil().Format(3733, archiveName.substr(0, room).c_str(), n);
    }
    return name.substr(0, 20);
}

int CArcVolumes::AskVolumeName(const std::string&, std::string*) { return IDCANCEL; }

int CArcVolumes::AskInsertVolume(std::string*, const std::string&, const std::string&, int, bool) { return IDCANCEL; }

int CArcVolumes::AskForVolume(std::string*, bool, bool) { return IDCANCEL; }

INT_PTR CArcVolumes::AskVolumeChoice(const std::string&, int*, bool) { return IDCANCEL; }

int CArcVolumes::AskTargetDirectory(std::string*, const std::string&) { return IDCANCEL; }
