// Asking the user about volumes: a volume's directory, its medium, the name
// of a new volume and where the files of new records go.
#include <sys/stat.h>

#include "document.h"
#include "record_files.h"
#include "texts.h"
#include "util.h"
#include "volume_dialogs.h"
#include "volumes.h"
#include "zylutil/messages.h"

namespace arc_volume_questions {

// A path that cannot be examined for whatever reason counts as missing, and a plain file counts as
// present.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace arc_volume_questions

// Tries three wordings in turn until one fits the 20 characters of a volume name. Only the last
// one shortens the archive name: if its text takes 4 characters without the name, the first 16 of
// the name are kept. The number survives that way, where a plain cut at 20 could lose it.
std::string CArcVolumes::MakeDefaultVolumeName(const std::string& archiveName, int n) const {
    if (n < 1) n = Count() + 1;
    std::string name = arcUtil().Format(3731, archiveName.c_str(), n);
    if (name.size() > 20) name = arcUtil().Format(3732, archiveName.c_str(), n);
    if (name.size() > 20) {
        // The minimum keeps this unsigned subtraction from wrapping round when the wording alone
        // is longer than 20.
        const size_t room = 20 - std::min<size_t>(20, arcUtil().Format(3733, "", n).size());
        name = arcUtil().Format(3733, archiveName.substr(0, room).c_str(), n);
    }
    return name.substr(0, 20);
}

// The reload brings in volumes added to the table since the last one. If it fails, the map read
// before is searched. The comparison is exact, letter case included.
bool CArcVolumes::HasVolumeNamed(const std::string& name) {
    // Compared here, not in a criterion: the name is the user's text.
    if (recordset_) Load();
    for (const auto& [id, record] : map_)
        if (name == record.name) return true;
    return false;
}

// OK does not mean that the name was changed: *name is written only for a name the table does not
// hold.
int CArcVolumes::AskVolumeName(const std::string& directory, std::string* name) {
    arc::ResourceScope resources;
    const std::string message = arcUtil().Format(3807, directory.c_str());
    std::string proposal = *name;
    for (;;) {
        CArcDlgVolumeName dialog(message, proposal);
        if (dialog.DoModal() != IDOK) return IDCANCEL;
        if (!HasVolumeNamed(dialog.Name())) {
            *name = dialog.Name();
            return IDOK;
        }
        if (!utlWarningsEnabled()) return IDOK;
        // Any answer but Yes ends with OK and leaves the caller's proposal in *name, not the
        // duplicate just typed.
        if (arcMessageBox(3828, nullptr, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES) return IDOK;
        proposal = dialog.Name();
    }
}

// Repeats until the chosen directory holds a fitting marker or the user cancels. *directory is
// overwritten in each round, so after a cancel it may differ from what the caller passed. Room and
// write access are not tested here; Rounds::volumeOfDirectory does that afterwards.
int CArcVolumes::AskInsertVolume(std::string* directory, const std::string& name, const std::string& label, int kind,
                                 bool allowEdit) {
    arc::ResourceScope resources;
    for (;;) {
        std::string message;
        if (kind == 1) message = arcUtil().Format(3808, name.c_str(), label.c_str());
        else if (kind == 3) message = arcUtil().Format(3815, directory->c_str());
        else if (kind == 4) message = arcUtil().Format(3814, directory->c_str());
        else message = arcUtil().Format(3809, directory->c_str());
        CArcDlgVolume dialog(arcUtil().GetString(3811), message, *directory, allowEdit);
        if (kind == 1) {
            dialog.wantedName = name;
            dialog.wantedLabel = label;
        }
        if (dialog.DoModal() != IDOK) return IDCANCEL;
        *directory = dialog.Directory();
        // ReadMarker compares with a label that is not empty, so a given label admits just that
        // volume, while an empty one admits any valid marker.
        std::string wanted = label, markerName;
        bool found = ReadMarker(*directory, &markerName, &wanted);
        // A named volume may be mounted elsewhere than the user said, so it is searched for by
        // name and label before the question is put again.
        if (!found && kind == 1 && !name.empty() && !label.empty()) {
            const std::string located = arcFindVolumeDirectory(owner_, name, label, &found);
            if (found) *directory = located;
        }
        if (found) {
            arcAddProfileVolumePath(*directory);
            return IDOK;
        }
        // The messages for kinds 3 and 4 were about the directory first given. The one now chosen
        // failed for its marker, so the next round asks with the wording of kind 2.
        if (kind == 3 || kind == 4) kind = 2;
    }
}

// Without registerVolume a directory that has no marker is accepted as it is; with it, the user is
// asked on until a volume is found.
int CArcVolumes::AskForVolume(std::string* directory, bool registerVolume, bool mode) {
    arc::ResourceScope resources;
    CArcDlgVolume dialog(arcUtil().GetString(mode ? 3817 : 3811), arcUtil().GetString(mode ? 3818 : 3810), *directory,
                         true);
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    std::string chosen = dialog.Directory(), markerName, markerLabel;
    int result = IDOK;
    if (ReadMarker(chosen, &markerName, &markerLabel)) {
        CArcUtil::SavePathList(chosen, owner_);
    } else if (registerVolume) {
        // The failed read left both strings empty, so any volume will do.
        result = AskInsertVolume(&chosen, markerName, markerLabel, 2, true);
        if (result == IDOK) CArcUtil::SavePathList(chosen, owner_);
    }
    if (result == IDOK) *directory = chosen;
    arcAddProfileVolumePath(chosen);
    return result;
}

INT_PTR CArcVolumes::AskVolumeChoice(const std::string& directory, int* choice, bool allowOther) {
    int preset = *choice;
    // A missing path on a removable drive suggests that the medium is not inserted, hence choice
    // 3; otherwise a new volume is proposed.
    if (preset == -1)
        preset = CArcUtil::IsRemovablePath(directory) && !arc_volume_questions::exists(directory) ? 3 : 1;
    arc::ResourceScope resources;
    CArcDlgVolumeChoice dialog(directory, preset, allowOther);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) *choice = dialog.Choice();
    return result;
}

// Takes whatever directory is entered; marker, path length and write access are for the caller to
// test. After a cancel *directory is unchanged.
int CArcVolumes::AskTargetDirectory(std::string* directory, const std::string& message) {
    arc::ResourceScope resources;
    CArcDlgVolume dialog(arcUtil().GetString(3811), message, *directory, true);
    if (dialog.DoModal() != IDOK) return IDCANCEL;
    *directory = dialog.Directory();
    return IDOK;
}
