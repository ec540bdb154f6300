// Paths of record files in the vault and in the local check-out folder,
// and checking single files and lists of files out and in.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "document.h"
#include "record_files.h"
#include "util.h"
#include "vault.h"

namespace arc_vault_files {

// Follows links. A stat that fails for another reason, such as a folder that may not be searched,
// also counts as missing.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string fileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Empty when the path has no separator, and also for a file directly below the root, as with "/a".
std::string folderOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// The data file's name next to an image file name: the extension becomes
// ".mdb" and the last 'f' of the name an 'r' (only within the file name; a
// name without an 'f' after its first character has no data file).
bool dataFileName(const std::string& imageName, std::string* name) {
    // A name without a dot is kept whole, since substr then runs to the end.
    std::string stem = imageName.substr(0, imageName.find_last_of('.'));
    // The search covers the stem only, so an 'f' in the extension is not touched: "12f.tif" gives
    // "12r.mdb", while "f12.tif" is refused because its only 'f' comes first.
    const size_t f = stem.find_last_of('f');
    if (f == std::string::npos || f == 0) return false;
    stem[f] = 'r';
    *name = stem + ".mdb";
    return true;
}

// Where a record's files lie: the volume's location, the record directory
// below it, and the image's file name.
struct RecordPlace {
    // The directory is kept apart from the location because it is joined both to the volume and to
    // the check-out folder, so the local tree mirrors the vault's.
    std::string location, relativeDirectory, imageName;
};

// Finds the record's row by its id in field 1 and reads the rest from the row that the search
// makes current. Fails for a missing document, an id that is not positive or a record that is not
// found.
bool locate(CArcDoc* doc, int32_t recordId, RecordPlace* place) {
    if (!doc || !doc->Images() || recordId <= 0) return false;
    const std::string criteria = "[" + doc->GetFieldName(1, true) + "] = " + std::to_string(recordId);
    int found = 0;
    if (dbFindFirst(doc->Images(), criteria.c_str(), &found) || !found) return false;
    char source[11] = {}, file[261] = {};
    std::string archiveId = doc->ArchiveId();
    long n = recordId;
    // When field 12 names an archive, the directory and the default file name are built from that
    // archive and the number in field 13. A number that is missing or not positive then fails,
    // because falling back on the record's own id would point to other files.
    if (dbGetField(doc->Images(), doc->GetFieldName(12, true).c_str(), source, 11) == 0 && source[0]) {
        int number = -1;
        if (dbGetField(doc->Images(), doc->GetFieldName(13, true).c_str(), &number) || number <= 0) return false;
        archiveId = source;
        n = number;
    }
    // The result is not tested: file starts out zeroed, and an empty name is replaced below by the
    // one GetFileName builds.
    dbGetField(doc->Images(), doc->GetFieldName(3, true).c_str(), file, 261);
    if (CArcImgFiles::HandleGetSafeVolLocation(&place->location, doc, recordId) != 0) return false;
    place->relativeDirectory = CArcImgFiles::GetRecordDirectory(archiveId, doc, n, nullptr, true);
    place->imageName = file[0] ? std::string(file) : CArcImgFiles::GetFileName(archiveId, static_cast<unsigned>(n), nullptr);
    return true;
}

// The record's documents folder below its volume.
std::string documentsFolder(int32_t recordId, const RecordPlace& place) {
    // Numbered with the record's own id, even where locate took the directory from another
    // archive's number.
    return CArcUtil::JoinPath(place.relativeDirectory, arcUtil().Format(3728, static_cast<unsigned>(recordId)).c_str());
}

}  // namespace arc_vault_files

bool arcVaultForm(const std::string& path, std::string* form) {
    std::string drive;
    // A path under 3 characters succeeds with an empty form and without asking for the drive.
    if (path.size() < 3) {
        form->clear();
        return true;
    }
    if (arcVaultGetDrive(&drive) != 0 || drive.empty()) return false;
    while (drive.size() > 1 && drive.back() == '/') drive.pop_back();
    // The drive must match exactly and be followed by a separator, so a folder that merely starts
    // alike is refused. With drive "/vault", "/vault/a/b.tif" becomes "/a/b.tif", but
    // "/vaulted/b.tif" fails because an 'e' follows.
    if (path.compare(0, drive.size(), drive) != 0 || path.size() <= drive.size() ||
        (path[drive.size()] != '/' && path[drive.size()] != '\\'))
        return false;
    *form = path.substr(drive.size());
    return true;
}

std::string arcCheckOutFolder() {
    const std::string base = CArcUtil::PrivateTempDirectory();
    if (base.empty()) return "";
    const std::string folder = CArcUtil::JoinPath(base, "Orvantix check-out");
    ::mkdir(folder.c_str(), 0700);
    // The result of mkdir is ignored because the folder may exist already; this check decides
    // instead. lstat does not follow a link, so a link in the folder's place is refused, as is a
    // folder owned by another user.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return "";
    return folder;
}

// Resolves the record through the active document, so the same reference can give another path
// once another archive is active.
int arcGetVaultPath(const ArcFileRef& ref, std::string* path) {
    using namespace arc_vault_files;
    RecordPlace place;
    if (ref.kind < 1 || ref.kind > 3 || !locate(CArcUtil::GetActiveDoc(), ref.recordId, &place)) return -1;
    const std::string directory = CArcUtil::JoinPath(place.location, place.relativeDirectory.c_str());
    if (ref.kind == kArcFileImage) {
        *path = CArcUtil::JoinPath(directory, place.imageName.c_str());
    } else if (ref.kind == kArcFileData) {
        std::string name;
        if (!dataFileName(place.imageName, &name)) return -1;
        *path = CArcUtil::JoinPath(directory, name.c_str());
    } else {
        if (ref.path.empty()) return -1;
        // Only the file name of ref.path is used; the folder comes from the record. A reference
        // given with a local path therefore leads to the same vault file.
        const std::string folder = documentsFolder(ref.recordId, place);
        *path = CArcUtil::JoinPath(CArcUtil::JoinPath(place.location, folder.c_str()), fileNameOf(ref.path).c_str());
    }
    // The terminating zero is counted in: 259 characters pass and 260 fail. On that failure path
    // has already been set, so the return value must be tested.
    return path->size() + 1 <= 260 ? 0 : -1;
}

// Builds the same folders and names as arcGetVaultPath, but below the check-out folder instead of
// the volume. The two must be changed together, or a local copy would no longer be found for its
// vault file.
int arcGetCheckOutPath(const ArcFileRef& ref, std::string* path) {
    using namespace arc_vault_files;
    RecordPlace place;
    if (ref.kind < 1 || ref.kind > 3 || !locate(CArcUtil::GetActiveDoc(), ref.recordId, &place)) return -1;
    const std::string folder = arcCheckOutFolder();
    if (folder.empty()) return -1;
    if (ref.kind == kArcFileDocument) {
        if (ref.path.empty()) return -1;
        const std::string documents = documentsFolder(ref.recordId, place);
        *path = CArcUtil::JoinPath(CArcUtil::JoinPath(folder, documents.c_str()), fileNameOf(ref.path).c_str());
    } else {
        std::string name = place.imageName;
        if (ref.kind == kArcFileData && !dataFileName(place.imageName, &name)) return -1;
        *path = CArcUtil::JoinPath(CArcUtil::JoinPath(folder, place.relativeDirectory.c_str()), name.c_str());
    }
    return path->size() + 1 <= 260 ? 0 : -1;
}

int arcCheckOut(const ArcFileRef& ref, std::string* localPath) {
    using namespace arc_vault_files;
    if (ref.kind < 1 || ref.kind > 3) return -1;
    std::string vaultPath, local;
    if (arcGetVaultPath(ref, &vaultPath) || arcGetCheckOutPath(ref, &local)) return -1;
    const std::string folder = folderOf(local);
    // The folders below the check-out folder are made on demand, and before the vault is asked, so
    // a folder that cannot be made does not leave the document checked out.
    if (!exists(folder) && !CArcUtil::MakeDirectory(folder)) return -1;
    const int result = arcVaultCheckOut(vaultPath, local, "Orvantix check-out");
    if (result) return result;
    ::chmod(local.c_str(), 0600);  // the local copy is the user's to change
    if (localPath) *localPath = local;
    return 0;
}

int arcCheckIn(const ArcFileRef& ref, const std::string& reason) {
    std::string vaultPath, local;
    if (arcGetVaultPath(ref, &vaultPath) || arcGetCheckOutPath(ref, &local)) return -1;
    // The fixed text takes 46 characters, the quotes included, so a reason of up to 213 fits into
    // the 259. A longer one loses its end and the closing quote.
    const std::string comment = ("Orvantix check-in; reason for modification: '" + reason + "'").substr(0, 259);
    // On success the local copy is deleted, which also ends the checked-out state that
    // arcIsCheckedOut reads from it.
    const int result = arcVaultCheckIn(vaultPath, local, comment, true);
    if (result) return result;
    struct stat st {};
    // Takes the write permission from owner, group and others and keeps the other bits: 0664
    // becomes 0444.
    if (::stat(vaultPath.c_str(), &st) == 0) ::chmod(vaultPath.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return 0;
}

void arcUndoCheckOut(const ArcFileRef& ref) {
    std::string vaultPath, local;
    if (arcGetVaultPath(ref, &vaultPath) == 0 && arcGetCheckOutPath(ref, &local) == 0)
        arcVaultUndoCheckOut(vaultPath, local, true);
}

// The local copy stands for the check-out; the vault is not asked. The file at ref.path must exist
// too, so a reference with an empty path gives false whatever its kind, and out is then left
// untouched.
bool arcIsCheckedOut(const ArcFileRef& ref, int* out) {
    if (ref.recordId <= 0 || ref.path.empty() || !arc_vault_files::exists(ref.path)) return false;
    if (out) *out = 0;
    std::string local;
    if (arcGetCheckOutPath(ref, &local) != 0 || !arc_vault_files::exists(local)) return false;
    if (out) *out = 1;
    return true;
}

bool arcCheckOutList(std::vector<ArcFileRef>& list) {
    bool all = true;
    for (ArcFileRef& ref : list) {
        // Called before all is combined, so one failure does not keep the later files from being
        // tried. An empty list gives true.
        ref.result = arcCheckOut(ref, nullptr) == 0 ? 1 : 0;
        all = all && ref.result;
    }
    return all;
}

bool arcCheckInList(std::vector<ArcFileRef>& list, const std::string& reason) {
    bool all = true;
    for (ArcFileRef& ref : list) {
        ref.result = arcCheckIn(ref, reason) == 0 ? 1 : 0;
        all = all && ref.result;
    }
    return all;
}

int arcVaultRegisterFile(const std::string& path) {
    struct stat st {};
    // The mode is read before registration and reused after it. A missing file fails here without
    // a vault call.
    if (::stat(path.c_str(), &st) != 0) return -1;
    const int result = arcVaultSetDocumentType(path, "Bild");
    if (result) return result;
    ::chmod(path.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return 0;
}

int arcCheckOutFile(const std::string& path, std::string* local) {
    bool pending = true;
    // A file that is not the vault's yet is written in its place.
    *local = path;
    // local already equals path here. arcCheckInFile takes that equality as the sign of a new
    // file, so the caller must hand local back unchanged.
    if (!arc_vault_files::exists(path)) return 0;
    if (const int result = arcVaultIsRegistrationPending(path, &pending)) return result;
    // The file exists but is not registered yet, so it is still written in place, as a new one is.
    if (pending) return 0;
    // The copy lies directly in the check-out folder, outside the record folders that
    // arcGetCheckOutPath uses: "plan.doc" becomes "attaching plan.doc".
    const std::string folder = arcCheckOutFolder();
    if (folder.empty()) return -1;
    *local = CArcUtil::JoinPath(folder, ("attaching " + arc_vault_files::fileNameOf(path)).c_str());
    return arcVaultCheckOut(path, *local, "Orvantix check-out");
}

int arcCheckInFile(const std::string& path, const std::string& local) {
    if (local == path) {
        const int result = arcVaultRegisterFile(path);
        // A file the vault would not take is no attached document.
        if (result) ::unlink(path.c_str());
        return result;
    }
    // The caller gets the check-in's own error; the result of the undo is not looked at. The undo
    // also deletes the local copy, so the new content is gone after a refusal.
    if (const int result = arcVaultCheckIn(path, local, "Orvantix check-in; attached document replaced", true)) {
        arcVaultUndoCheckOut(path, local, true);
        return result;
    }
    return CArcUtil::SetReadOnlyAttribute(path) ? 0 : -1;
}
