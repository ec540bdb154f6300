// Choosing the volume that takes a new record's files: the proposed
// directory, its marker, and the rounds of choices (a new volume here,
// another directory, the medium of a volume) until a volume is accepted.
#include <sys/stat.h>

#include "document.h"
#include "record_files.h"
#include "settings.h"
#include "util.h"
#include "volumes.h"
#include "zylutil/files.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

namespace arc_volume_insert_choice {

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Room: a free disk space of at least the needed size.
bool hasRoom(const std::string& directory, int64_t needed) {
    const ULONGLONG available = sysGetDiskFreeSpace(directory.c_str());
    return available > 0 && available >= static_cast<uint64_t>(std::max<int64_t>(0, needed));
}

// What a choice leads to within its round.
enum class Next { NewRound, Accept, AsChoice2, Fail };

// The state of the rounds of one choice.
struct Rounds {
    CArcDoc* doc;
    CArcVolumes* volumes;
    std::string directory;
    int64_t needed;
    bool freeChoice;
    std::string name, label;
    bool created = false;
    int preset = -1;     // the choice the next dialog shows checked (-1: by the drive)
    int repeat = 0;      // a choice the next round repeats without the dialog
    int kind = 2;        // why it is repeated: 2 no marker, 3 not writable, 4 no room
    bool fromDialog = false;

    bool readMarker() {
        name.clear();
        label.clear();
        return CArcVolumes::ReadMarker(directory, &name, &label);
    }

    // Choice 1: a new volume in the directory.
    Next newVolumeHere() {
        if (!arcUtil().EnsureDirectory(directory, false) || !arcUtil().CanWriteDirectory(directory, true))
            return Next::NewRound;
        if (!hasRoom(directory, needed)) {
            if (!freeChoice) {
                arcMessageWithText(4137, directory, MB_ICONSTOP, IDOK);
                return Next::Fail;
            }
            repeat = 2;
            kind = 4;
            return Next::NewRound;
        }
        std::string proposed = volumes->MakeDefaultVolumeName(doc->Paths().DatabaseFileName(true), 0);
        if (volumes->AskVolumeName(directory, &proposed) != IDOK) return Next::NewRound;
        std::string written;
        if (!volumes->WriteMarker(directory, proposed, doc->ArchiveId(), &written)) {
            arcMessageBox(3923, nullptr, MB_ICONEXCLAMATION, IDOK);
            return Next::Fail;
        }
        created = true;
        return Next::Accept;
    }

    // Choice 2: another directory, asked until one is not refused.
    Next anotherDirectory() {
        const bool othersAllowed = appGetProfileInt("Database", "AllowVolumesFromOtherDbs", 0, 2) != 0;
        std::string chosen = directory;
        for (;;) {
            if (volumes->AskTargetDirectory(&chosen, arcUtil().Format(3816, directory.c_str())) != IDOK)
                return Next::Accept;  // the directory stays as it was
            std::string markerName, markerLabel;
            if (!othersAllowed && CArcVolumes::ReadMarker(chosen, &markerName, &markerLabel) &&
                !volumes->IsOwnVolume(chosen)) {
                arcMessageWithText(3829, chosen, MB_ICONEXCLAMATION, IDOK);
                continue;
            }
            if (!CArcUtil::IsPathLengthOk(chosen)) {
                arcMessageWithText(3981, chosen, MB_ICONEXCLAMATION, IDOK);
                continue;
            }
            break;
        }
        directory = chosen;
        if (!readMarker()) {
            preset = 1;
            return Next::NewRound;
        }
        if (!arcUtil().EnsureDirectory(directory, false)) return Next::NewRound;
        if (!arcUtil().CanWriteDirectory(directory, false) || !hasRoom(directory, needed)) {
            kind = arcUtil().CanWriteDirectory(directory, false) ? 4 : 3;
            repeat = 2;
            return Next::NewRound;
        }
        // A volume that is there already is taken as it is, also after a
        // lack of room: making a new volume in it would overwrite its marker
        // and cut its records off from their files.
        return Next::Accept;
    }

    // Choice 3: the volume of the directory, its medium asked for.
    Next volumeOfDirectory() {
        if (!readMarker()) {
            kind = 2;
            return Next::AsChoice2;
        }
        if (fromDialog) {
            const bool writable = arcUtil().CanWriteDirectory(directory, false);
            if (writable && hasRoom(directory, needed)) return Next::Accept;
            kind = writable ? 4 : 3;
        }
        const std::string wantedName = name, wantedLabel = label;
        if (volumes->AskInsertVolume(&directory, wantedName, wantedLabel, kind, freeChoice) != IDOK)
            return Next::NewRound;
        if (!arcUtil().EnsureDirectory(directory, false)) return Next::NewRound;
        if (!arcUtil().CanWriteDirectory(directory, false)) {
            repeat = 3;
            kind = 3;
            return Next::NewRound;
        }
        if (!hasRoom(directory, needed)) {
            repeat = 3;
            kind = 4;
            return Next::NewRound;
        }
        return Next::AsChoice2;
    }

    // Runs rounds until a directory with a valid marker is accepted; false
    // when the operation fails or is cancelled.
    bool run() {
        for (;;) {
            int choice = repeat;
            fromDialog = repeat == 0;
            repeat = 0;
            if (fromDialog) {
                choice = preset;
                preset = -1;
                if (volumes->AskVolumeChoice(directory, &choice, freeChoice) != IDOK) return false;
            }
            Next next = choice == 1 ? newVolumeHere() : choice == 3 ? volumeOfDirectory() : anotherDirectory();
            if (next == Next::AsChoice2) next = anotherDirectory();
            if (next == Next::Fail) return false;
            if (next == Next::Accept && readMarker()) return true;
        }
    }
};

}  // namespace arc_volume_insert_choice

int CArcVolumes::ChooseInsertVolume(CArcDoc* doc, std::string* directory, int64_t needed, bool storeInRecord,
                                    int32_t* volumeId, std::string* volumeName) {
    using arc_volume_insert_choice::exists;
    if (!doc || !directory) return 0;
    const bool warnings = utlWarningsEnabled();
    const bool freeChoice = arcCheckVolumePathMode(&doc->Settings()) || doc->IsExclusive();
    // 1. The directory given, or the one proposed for new records.
    std::string dir = *directory;
    if (dir.empty()) {
        bool toConfirm = false;
        dir = CArcImgFiles::GetRecordDirectory(doc->ArchiveId(), doc, -1, &toConfirm, false);
        if (toConfirm && (!warnings || (freeChoice && AskForVolume(&dir, true, false) != IDOK))) return 0;
    }
    // 2. A volume that cannot be written to.
    std::string name, label;
    bool marked = ReadMarker(dir, &name, &label);
    if (marked && !IsOwnVolume(dir)) {
        if (warnings) arcMessageWithText(4136, dir, MB_ICONSTOP, IDOK);
        return 0;
    }
    if (marked && !arcUtil().CanWriteDirectory(dir, true)) {
        if (!warnings || !freeChoice) {
            if (warnings) arcMessageWithText(4136, dir, MB_ICONSTOP, IDOK);
            return 0;
        }
        do {
            if (AskTargetDirectory(&dir, arcUtil().Format(3815, dir.c_str())) != IDOK) return 0;
            name.clear();
            label.clear();
            marked = ReadMarker(dir, &name, &label);
        } while (marked && !arcUtil().CanWriteDirectory(dir, false));
    }
    // 3. No volume here: the rounds of choices.
    bool created = false;
    if (!marked) {
        if (!warnings) return 0;
        if (!exists(dir) && !freeChoice) {
            arcMessageWithText(4138, dir, MB_ICONSTOP, IDOK);
            return 0;
        }
        if (!CArcUtil::IsVolumeDirOf(dir, doc->ArchiveId()))
            dir = CArcUtil::GetVolumeDirName(dir, doc->ArchiveId(), Count() + 1);
        arc_volume_insert_choice::Rounds rounds{doc, this, dir, needed, freeChoice};
        if (!rounds.run()) return 0;
        dir = rounds.directory;
        name = rounds.name;
        label = rounds.label;
        created = rounds.created;
    }
    // 4. The volume's row: a new volume, or one this archive does not know
    // yet (another process may have added it meanwhile).
    int32_t id = FindVolumeIdByLabel(label);
    if (id < 1 && !created) {
        Load();
        id = FindVolumeIdByLabel(label);
    }
    if (id < 1 || created) {
        if (!AddVolumeRow(name, label, &id)) return 0;
        arcAddProfileVolumePath(dir);
    }
    // 5. The current record's volume.
    if (storeInRecord) {
        const HDBRECORDSET images = doc->Images();
        const std::string volumeField = doc->GetFieldName(2, true), nameField = doc->GetFieldName(26, true);
        int result = dbSetField(images, volumeField.c_str(), id);
        if (result == 3020 && (result = dbEditRec(images)) == 0) result = dbSetField(images, volumeField.c_str(), id);
        if (!result && !nameField.empty()) result = dbSetField(images, nameField.c_str(), name.c_str());
        if (result) {
            arcUtil().ReportDbError();
            return 0;
        }
    }
    *directory = dir;
    if (volumeId) *volumeId = id;
    if (volumeName) *volumeName = name;
    return 1;
}
