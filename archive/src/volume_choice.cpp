// Choosing the volume that takes moved or copied files: the size and room
// tests, the question for another directory, and the silent next volume.
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "document.h"
#include "folder_size.h"
#include "record_files.h"
#include "util.h"
#include "volumes.h"
#include "zylutil/files.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

namespace arc_volume_choice {

constexpr uint64_t kMegabyte = 1048576;

// While set, ChooseTargetVolume measures room and fullness with the second size, if one was given,
// instead of the first.
bool g_copyingRecords = false;

// Full, as the later tests count it: the used megabytes with their
// fraction plus the files reach the volume size.
bool fullExactly(const std::string& directory, uint64_t needed, uint64_t volumeBytes) {
    // A volume size of zero means no limit.
    if (volumeBytes == 0) return false;
    const double usedMegabytes = CArcFolderSize(directory).GetSizeMB();
    // A volume whose folders cannot all be read may be full: never filled.
    if (usedMegabytes < 0) return true;
    // Reaching the size exactly counts as full: 1.5 MB used plus 524288 bytes needed fills a
    // volume of 2 MB.
    const double used = usedMegabytes * static_cast<double>(kMegabyte);
    return used + static_cast<double>(needed) >= static_cast<double>(volumeBytes);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Makes a new volume of the archive in directory (marker, row, map): its
// name and label; false after a reported failure.
bool makeVolume(CArcDoc* doc, const std::string& directory, const std::string& name, std::string* label) {
    // The marker comes first because writing it yields the label that the row needs.
    if (!doc->Volumes().WriteMarker(directory, name, doc->ArchiveId(), label)) {
        arcMessageBox(3923, nullptr, MB_ICONEXCLAMATION, IDOK);
        return false;
    }
    // The row's id is not passed on; callers find it again by the label.
    int32_t id = -1;
    return doc->Volumes().AddVolumeRow(name, *label, &id);
}

}  // namespace arc_volume_choice

bool arcIsCopyingRecords() { return arc_volume_choice::g_copyingRecords; }
void arcSetCopyingRecords(bool on) { arc_volume_choice::g_copyingRecords = on; }

// Case and trailing separators are ignored, so "/data/Vol/" equals "/data/vol". An empty setting
// matches no directory.
bool arcIsArchiveImageDirectory(const std::string& directory, CArcDoc* doc) {
    if (!doc) return false;
    // The size test keeps a lone "/" from becoming empty.
    const auto trimmed = [](std::string text) {
        while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
        return text;
    };
    const std::string setting = doc->Settings().GetImageDirectory();
    return !setting.empty() && strcasecmp(trimmed(setting).c_str(), trimmed(directory).c_str()) == 0;
}

// Returns 1 when *directory can take the files and 2 when the caller must stop. A directory that
// passes at once leaves *volumeId untouched; it is set only when the user picks another directory
// or the next volume is taken.
int CArcVolumes::ChooseTargetVolume(std::string* directory, int64_t firstSize, CArcDoc* doc, bool rememberPath,
                                    int64_t secondSize, int32_t* volumeId) {
    using namespace arc_volume_choice;
    if (!doc || !directory) return 2;
    // 1. The directory of new records, confirmed when the user's default
    // rather than the archive proposed it.
    if (directory->empty()) {
        bool fromProfile = false;
        *directory = CArcImgFiles::GetRecordDirectory(doc->ArchiveId(), doc, -1, &fromProfile, false);
        // With warnings switched off nobody can confirm the user's own default, so it is refused.
        if (fromProfile && (!utlWarningsEnabled() || AskForVolume(directory, true, false) != IDOK)) return 2;
    }
    // 2. Files larger than a whole volume never fit.
    const int volumeMegabytes = doc->Settings().GetVolumeSize();
    const uint64_t volumeBytes = volumeMegabytes >= 1 ? static_cast<uint64_t>(volumeMegabytes) * kMegabyte : 0;
    const uint64_t first = static_cast<uint64_t>(std::max<int64_t>(0, firstSize));
    // A negative second size means that none was given; the first then stands in for it in the
    // size test.
    const uint64_t second = secondSize >= 0 ? static_cast<uint64_t>(secondSize) : first;
    if (volumeBytes && (volumeBytes < first || volumeBytes < second)) {
        arcMessageBox(secondSize >= 0 ? 3824 : 3823, nullptr, MB_ICONSTOP, IDOK);
        return 2;
    }
    const double usedMegabytes = CArcFolderSize(*directory).GetSizeMB();
    // 3. Room and fullness of the directory given.
    const uint64_t needed = arcIsCopyingRecords() && secondSize >= 0 ? second : first;
    // This test is stricter than the later ones: free space that equals the need counts as no room
    // here, but is accepted there.
    const bool noRoom = sysGetDiskFreeSpace(directory->c_str()) <= needed;
    // Only whole megabytes count here. With 9.9 MB used, a file of 0.5 MB still passes on a 10 MB
    // volume (9 + 0.5), while fullExactly would call it full. The lower bound of zero keeps a
    // negative size out of the unsigned cast.
    const uint64_t usedBytes = static_cast<uint64_t>(std::trunc(std::max(usedMegabytes, 0.0))) * kMegabyte;
    // A volume whose folders cannot all be read may be full.
    const bool full = volumeBytes && (usedMegabytes < 0 || usedBytes + needed >= volumeBytes);
    if (!noRoom && !full) return 1;
    if (!utlWarningsEnabled()) return 2;
    // Outside path mode the user is not asked for a directory. A full volume leads to the next
    // one, even if the disk lacks room too, because CreateNextVolume tests the room of its own
    // candidate. Lack of room alone is only reported.
    if (!arcCheckVolumePathMode(&doc->Settings())) {
        if (full) return CreateNextVolume(directory, static_cast<int64_t>(needed), doc, rememberPath, volumeId);
        arcMessageWithText(4135, *directory, MB_ICONSTOP, IDOK);
        return 2;
    }
    // 7. The user chooses another directory until one passes.
    std::string chosen = CArcUtil::GetVolumeDirName(*directory, doc->ArchiveId(), Count() + 1);
    // When both apply, the missing room is what the user is told first.
    UINT message = noRoom ? 3814 : 3608;
    // The first test that fails picks the message for the next question, so the user sees why the
    // last choice was refused. Only a passing directory or a cancelled question ends the loop.
    for (;;) {
        if (AskTargetDirectory(&chosen, arcUtil().Format(message, chosen.c_str())) != IDOK) return 2;
        if (!arcUtil().EnsureDirectory(chosen, false)) message = 3816;
        else if (!arcUtil().CanWriteDirectory(chosen, false)) message = 3815;
        else if (sysGetDiskFreeSpace(chosen.c_str()) < needed) message = 3814;
        else if (fullExactly(chosen, needed, volumeBytes)) message = 3608;
        else break;
    }
    std::string name, label;
    // A directory that already has a marker is used as the volume it is; otherwise the user names
    // a new one, and cancelling that stops everything.
    if (!ReadMarker(chosen, &name, &label)) {
        name = MakeDefaultVolumeName(doc->Paths().DatabaseFileName(true), 0);
        if (AskVolumeName(chosen, &name) != IDOK) return 2;
        if (!makeVolume(doc, chosen, name, &label)) return 2;
    }
    *directory = chosen;
    // The path is remembered in the user's profile here, whereas CreateNextVolume stores it in the
    // archive's settings.
    if (rememberPath)
        appWriteProfilePaths(arcUtil().Format(3729, doc->ArchiveId().c_str()).c_str(),
                             arcUtil().GetString(4022).c_str(), chosen.c_str(), 1);
    arcAddProfileVolumePath(chosen);
    if (volumeId) *volumeId = FindVolumeIdByLabel(label);
    return 1;
}

// Moves on without asking for a directory. *directory and *volumeId change only on success (1);
// the failures return 2 after a message.
int CArcVolumes::CreateNextVolume(std::string* directory, int64_t neededSize, CArcDoc* doc, bool rememberPath,
                                  int32_t* volumeId) {
    using namespace arc_volume_choice;
    const uint64_t needed = static_cast<uint64_t>(std::max<int64_t>(0, neededSize));
    const int volumeMegabytes = doc->Settings().GetVolumeSize();
    const uint64_t volumeBytes = volumeMegabytes >= 1 ? static_cast<uint64_t>(volumeMegabytes) * kMegabyte : 0;
    const std::string setting = doc->Settings().GetImageDirectory();
    std::string from = *directory, candidate;
    bool switched = false;
    UINT reason = 0;
    // If the files were going somewhere other than the archive's image directory, the first round
    // tries that directory. When it is full, the second round starts from it and derives the name
    // of a new directory. From "/old" with the setting "/vol", round one tests "/vol" and round
    // two a name built from "/vol". The second round never switches, so a full candidate there
    // ends with 4133.
    for (int round = 0; round < 2; ++round) {
        switched = !arcIsArchiveImageDirectory(from, doc);
        candidate = switched ? setting : CArcUtil::GetVolumeDirName(from, doc->ArchiveId(), Count() + 1);
        reason = 0;
        if (candidate.empty() || !arcUtil().EnsureDirectory(candidate, false)) reason = 4132;
        else if (!arcUtil().CanWriteDirectory(candidate, false)) reason = 4130;
        else if (sysGetDiskFreeSpace(candidate.c_str()) < needed) reason = 4131;
        else if (fullExactly(candidate, needed, volumeBytes)) {
            if (switched) {
                from = setting;  // a second round from the setting
                continue;
            }
            reason = 4133;
        }
        break;
    }
    std::string name, label;
    if (!reason && !switched) {
        // A new volume must not take over a directory that already belongs to one.
        if (ReadMarker(candidate, &name, &label)) {
            reason = 4134;
        } else {
            name = MakeDefaultVolumeName(doc->Paths().DatabaseFileName(true), Count() + 1);
            if (!makeVolume(doc, candidate, name, &label)) return 2;
            // A nonzero SilentCopy suppresses only this notice; errors are still shown.
            if (!appGetProfileInt("Database", "SilentCopy", 0, 3))
                arcMessageBox(0, arcUtil().Format(4180, name.c_str(), candidate.c_str()).c_str(), MB_ICONEXCLAMATION,
                              IDOK);
            // Storing the new directory makes it the archive's image directory, so the next call
            // derives the following volume from it instead of switching back.
            if (rememberPath && !doc->Settings().SetImageDirectory(candidate)) {
                arcMessageBox(0, arcUtil().Format(4129, candidate.c_str(), "").c_str(), MB_ICONSTOP, IDOK);
                return 2;
            }
            arcAddProfileVolumePath(candidate);
        }
    } else if (!reason) {
        // No volume is made here; the marker only supplies the label for the id lookup below.
        ReadMarker(candidate, &name, &label);  // taken as it is
    }
    if (reason) {
        // The reason is itself a text id, and its text is inserted into the general message.
        arcMessageBox(0, arcUtil().Format(4129, candidate.c_str(), arcUtil().GetString(reason).c_str()).c_str(),
                      MB_ICONSTOP, IDOK);
        return 2;
    }
    *directory = candidate;
    if (volumeId) *volumeId = FindVolumeIdByLabel(label);
    return 1;
}
