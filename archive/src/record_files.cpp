/*
 * Works out where a record's files lie, joining a volume directory on this machine with a folder
 * path computed from the record number. GetImageFile drives the lookup: an installed callback may
 * answer first, then HandleGetSafeVolLocation turns the record's volume id into a label and
 * searches the known directories for that volume's marker. The user's profile is the state shared
 * between calls, since a directory matched through the document's settings is added to a numbered
 * list that later searches read. Failures travel up as negative codes.
 */
#include "record_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "document.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_record_files {

std::string text(UINT id) { return arcUtil().GetString(id); }

std::string archiveSection(const std::string& archiveId) { return arcUtil().Format(3729, archiveId.c_str()); }

// Callers take an empty result as "no entry", which is why the default passed here is empty.
std::string profilePath(const std::string& section, const std::string& key) {
    char value[MAX_PATH + 1] = {};
    appGetProfilePaths(section.c_str(), key.c_str(), "", value, sizeof value, 3);
    return value;
}

// True when candidate holds the marker of the volume with that label.
bool matches(const std::string& candidate, const std::string& label) {
    std::string wanted = label;
    // An empty path or label matches nothing, so an unset profile entry is never probed for a
    // marker.
    return !candidate.empty() && !label.empty() && CArcVolumes::ReadMarker(candidate, nullptr, &wanted);
}

}  // namespace arc_record_files

std::string CArcImgFiles::GetFileName(const std::string& archiveId, unsigned n, const char* extension) {
    return arcUtil().Format(3725, archiveId.c_str(), n) + (extension ? extension : arc_record_files::text(3701));
}

std::string CArcImgFiles::GetRecordDirectory(const std::string& archiveId, CArcDoc* doc, long n, bool* fromProfile,
                                             bool relative) {
    using arc_record_files::text;
    std::string base;
    if (!relative) {
        // The first non-empty source wins: the archive's own profile entry, the document's image
        // directory, the general profile entry, then the built-in text.
        base = arc_record_files::profilePath(arc_record_files::archiveSection(archiveId), text(4022));
        if (base.empty() && doc) base = doc->Settings().GetImageDirectory();
        // Set before the general entry is read: true means that neither the archive's entry nor
        // the document gave a directory. A relative call leaves it untouched.
        if (fromProfile) *fromProfile = base.empty();
        if (base.empty()) base = arc_record_files::profilePath(text(4000), text(4023));
        if (base.empty()) base = text(3712);
        if (n == -1) return base;
    }
    const unsigned u = static_cast<unsigned>(n);
    char levels[32];
    // Each lowest folder covers 100 consecutive numbers: record 1234567 gives d01/d23/d45, shared
    // by 1234500 to 1234599.
    std::snprintf(levels, sizeof levels, "d%02u/d%02u/d%02u", u / 1000000, u % 1000000 / 10000, u % 10000 / 100);
    const std::string folder = arcUtil().Format(3726, archiveId.c_str());
    return CArcUtil::JoinPath(relative ? folder : CArcUtil::JoinPath(base, folder.c_str()), levels);
}

std::string CArcImgFiles::GetRecordFolder(const std::string& archiveId, CArcDoc* doc, long n, bool relative) {
    const std::string directory = GetRecordDirectory(archiveId, doc, n, nullptr, relative);
    return directory.empty() ? directory
                             : CArcUtil::JoinPath(directory, arcUtil().Format(3728, static_cast<unsigned>(n)).c_str());
}

long CArcImgFiles::GetVolumeIDFromRec(CArcDoc* doc, long recordId) {
    const std::string images = arc_record_files::text(3500);
    const std::string volume = doc->GetFieldName(2, true), id = doc->GetFieldName(1, true);
    const std::string sql = "select [" + images + "].[" + volume + "] from [" + images + "] where [" + images + "].[" +
                            id + "] = " + std::to_string(recordId) + ";";
    HDBRECORDSET rs = 0;
    int value = -1;
    // A failed open or read ends as -1, so callers cannot tell it from a stored -1.
    if (dbOpenRecordset(&rs, doc->Database(), sql.c_str(), 2, 640) || dbGetField(rs, volume.c_str(), &value)) value = -1;
    if (rs) dbCloseRecordset(rs);
    return value;
}

void arcAddProfileVolumePath(const std::string& directory) {
    using arc_record_files::text;
    const std::string section = text(4001), prefix = text(4024);
    // The list is numbered from 1 without gaps; its first empty entry is both its end and the
    // place for a new one. A directory already listed, compared without regard to case, is not
    // added twice.
    for (int n = 1;; ++n) {
        const std::string key = prefix + std::to_string(n);
        const std::string value = arc_record_files::profilePath(section, key);
        if (value.empty()) {
            appWriteProfilePaths(section.c_str(), key.c_str(), directory.c_str(), 1);
            return;
        }
        if (strcasecmp(value.c_str(), directory.c_str()) == 0) return;
    }
}

std::string arcFindVolumeDirectory(CArcDoc* doc, const std::string& /*name*/, const std::string& label, bool* found) {
    using arc_record_files::text;
    *found = true;
    const std::string archiveId = doc ? doc->ArchiveId() : CArcVolumes::GetLabelArchiveId(label);
    std::string fallback;
    const std::string first = arc_record_files::profilePath(arc_record_files::archiveSection(archiveId), text(4022));
    if (arc_record_files::matches(first, label)) return first;
    fallback = first;
    if (doc) {
        const std::string second = doc->Settings().GetImageDirectory();
        if (arc_record_files::matches(second, label)) {
            // Listing the directory lets later searches find it without this document's settings.
            arcAddProfileVolumePath(second);
            return second;
        }
        if (fallback.empty()) fallback = second;
    }
    const std::string section = text(4001), prefix = text(4024);
    for (int n = 1;; ++n) {
        const std::string candidate = arc_record_files::profilePath(section, prefix + std::to_string(n));
        // The first empty entry ends the list, so anything stored after a gap is not reached.
        if (candidate.empty()) break;
        if (arc_record_files::matches(candidate, label)) return candidate;
    }
    *found = false;
    // A directory comes back even without a match; callers must test found before relying on it.
    return fallback.empty() ? text(3712) : fallback;
}

int CArcImgFiles::HandleGetSafeVolLocation(std::string* location, CArcDoc* doc, long recordId) {
    const long volumeId = GetVolumeIDFromRec(doc, recordId);
    const ArcVolumeRecord* volume = doc->Volumes().Find(static_cast<int32_t>(volumeId));
    if (volume) {
        bool found = false;
        const std::string directory = arcFindVolumeDirectory(doc, volume->name, volume->label, &found);
        if (!found) return -1100;
        *location = directory;
        return 0;
    }
    // A volume id that could not be read is also -1, so it ends here without a message. Other
    // unregistered ids are shown to the user.
    if (volumeId == -211 || volumeId == -1) return -1270;
    arcMessageBox(0, (arcUtil().Format(3967, volumeId) + " (" + std::to_string(recordId) + ")").c_str(), MB_ICONSTOP,
                  IDOK);
    return -1;
}

int CArcImgFiles::GetImageFile(std::string* path, CArcDoc* doc, long recordId, int mode, bool report) {
    const HDBRECORDSET rs = doc->Images();
    if (DBIMAGEFILECALLBACK callback = arcImageFileCallback()) {
        char given[MAX_PATH] = {};
        const int answer = callback(given, MAX_PATH, static_cast<uint32_t>(rs), static_cast<int>(recordId), mode,
                                    report ? 1 : 0);
        if (answer == 0) *path = given;
        // Answer 3 hands the lookup to the code below; any other answer is final, and only 0 fills
        // path.
        if (answer != 3) return answer;
    }
    char source[11] = {}, file[261] = {};
    std::string archiveId = doc->ArchiveId();
    long n = recordId;
    // A record with a source in field 12 is named after that archive and the number in field 13,
    // but its volume is still looked up by recordId.
    if (dbGetField(rs, doc->GetFieldName(12, true).c_str(), source, 11) == 0 && source[0]) {
        int number = -1;
        if (dbGetField(rs, doc->GetFieldName(13, true).c_str(), &number) || number == -1) return -1;
        archiveId = source;
        n = number;
    }
    dbGetField(rs, doc->GetFieldName(3, true).c_str(), file, 261);
    std::string location;
    const int located = HandleGetSafeVolLocation(&location, doc, recordId);
    if (located == -1270 && file[0]) {
        char module[81] = {};
        appGetProfileString("Database", "ConversionModule", "DbCvt", module, sizeof module, 3);
        arcMessageWithText(3968, module, MB_ICONSTOP, IDOK);
    }
    if (located) return located;
    const std::string directory =
        CArcUtil::JoinPath(location, GetRecordDirectory(archiveId, doc, n, nullptr, true).c_str());
    // The extension is empty but not null, which keeps the default one from being appended.
    const std::string stem = GetFileName(archiveId, static_cast<unsigned>(n), "");
    std::error_code ec;
    // With ec, a directory that cannot be opened yields no entries, and the call ends with -1201.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        // The dot is part of the comparison: stem A12 accepts A12.tif but not A123.tif.
        if (!entry.is_regular_file(ec) || name.compare(0, stem.size() + 1, stem + ".") != 0) continue;
        *path = entry.path().string();
        // path is already set when -1202 is returned, so the caller can still name the file.
        if (mode == 2 && ::access(path->c_str(), W_OK) != 0) {
            if (report) arcMessageWithText(3945, *path, MB_ICONEXCLAMATION, IDOK);
            return -1202;
        }
        return 0;
    }
    if (report && file[0]) arcMessageWithText(3941, CArcUtil::JoinPath(directory, (stem + ".*").c_str()),
                                              MB_ICONEXCLAMATION, IDOK);
    return -1201;
}
