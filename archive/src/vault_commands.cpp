// The archive document's vault operations: checking chosen documents out
// and in, checking in the record's data, and command 3515.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "checkout_db.h"
#include "commands.h"
#include "document.h"
#include "hosa/commands.h"
#include "open_documents.h"
#include "record_files.h"
#include "util.h"
#include "vault.h"
#include "vault_dialogs.h"

namespace arc_vault_commands {

// The most names one failure box lists.
constexpr size_t kMaxListedFailures = 21;

// Lists up to kMaxListedFailures names, then one closing line for the rest. With 21 failures all
// are named; with 25 the first 21 are, followed by "<more files...>". An empty list shows no box.
void reportFailures(const char* heading, const std::vector<std::string>& failed) {
    if (failed.empty()) return;
    std::string text = heading;
    for (size_t i = 0; i < failed.size() && i < kMaxListedFailures; ++i) text += "\n" + failed[i];
    if (failed.size() > kMaxListedFailures) text += "\n<more files...>";
    arcMessageBox(0, text.c_str(), MB_ICONEXCLAMATION, IDOK);
}

// The result field keeps its default 0, so a reference counts as not handled until a list
// operation sets it.
ArcFileRef documentRef(int recordId, const std::string& path) {
    ArcFileRef ref;
    ref.recordId = recordId;
    ref.path = path;
    ref.kind = kArcFileDocument;
    return ref;
}

}  // namespace arc_vault_commands

// Rewrites files in place: an entry that is checked out becomes its local path, and one that fails
// keeps the path it came with. Returns how many entries are usable locally, including those that
// were out before. It returns 0 at once when the switch is off, the record is -1 or the list is
// empty.
int arcCheckOutDocuments(std::vector<std::string>& files, int recordId, bool report) {
    using namespace arc_vault_commands;
    if (!arcIsFdaSecurity() || recordId == -1 || files.empty()) return 0;
    std::vector<ArcFileRef> wanted;
    // where[k] is the position in files of wanted[k]. With A, B and C given and B already out,
    // wanted holds A and C and where holds 0 and 2, so the results go back to the right entries.
    std::vector<size_t> where;
    for (size_t i = 0; i < files.size(); ++i) {
        ArcFileRef ref = documentRef(recordId, files[i]);
        int out = 0;
        if (arcIsCheckedOut(ref, &out)) {
            // Already out: the caller works on the local copy as well.
            std::string local;
            if (arcGetCheckOutPath(ref, &local) == 0) files[i] = local;
            continue;
        }
        wanted.push_back(ref);
        where.push_back(i);
    }
    arcCheckOutList(wanted);
    std::vector<std::string> failed;
    for (size_t k = 0; k < wanted.size(); ++k) {
        std::string local;
        // The list operation reports only success, so the local path is worked out again from the
        // same reference.
        if (wanted[k].result && arcGetCheckOutPath(wanted[k], &local) == 0) files[where[k]] = local;
        else failed.push_back(files[where[k]]);
    }
    if (report) reportFailures("The following files could not be checked out:\n", failed);
    // With three files, one already out, one checked out now and one refused, this gives 2.
    return static_cast<int>(files.size() - failed.size());
}

// Unlike the check-out, this leaves files unchanged and only counts. References are rebuilt from
// the paths, of which the file name and recordId decide the vault and local paths.
int arcCheckInDocuments(std::vector<std::string>& files, int recordId, const std::string& comment, bool report) {
    using namespace arc_vault_commands;
    if (!arcIsFdaSecurity() || recordId == -1 || files.empty()) return 0;
    std::vector<ArcFileRef> refs;
    for (const std::string& file : files) refs.push_back(documentRef(recordId, file));
    arcCheckInList(refs, comment);
    std::vector<std::string> failed;
    for (const ArcFileRef& ref : refs)
        if (!ref.result) failed.push_back(ref.path);
    if (report) reportFailures("The following files could not be checked in:\n", failed);
    return static_cast<int>(files.size() - failed.size());
}

// Writes the record's data file anew and checks it in as the next version. AddCurrentRecord takes
// no id, so recordId has to be that of the active document's current record; otherwise another
// record's data would go into this record's file.
int arcCheckInRecordData(int recordId, const std::string& comment) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (!arcIsFdaSecurity() || !doc) return -1;
    ArcFileRef ref;
    ref.recordId = recordId;
    ref.kind = kArcFileData;
    std::string vaultPath, local;
    // The check-out is needed for the vault to accept the later check-in. Its copy is not used: it
    // is deleted next, so that Create starts at that path without an old file.
    if (arcGetVaultPath(ref, &vaultPath) != 0 || arcCheckOut(ref, &local) != 0) return -1;
    ::unlink(local.c_str());
    bool made = false;
    {
        CArcCheckOutDb data(doc);  // closed before the file goes back
        made = data.Create(local) && data.AddCurrentRecord();
    }
    if (!made) return -1;
    return arcCheckIn(ref, comment) == 0 ? 0 : -1;
}

void arcCheckInCheckedOutDocuments(CArcDoc* doc) {
    if (!arcIsFdaSecurity() || !doc || !doc->Images()) return;
    // The record id is read once and used for the folder, the references and the data file, so
    // they all concern the same record.
    const int recordId = doc->GetCurrentRecordId(1);
    if (recordId <= 0) return;
    std::string folder;
    if (!arcRecordDocumentsFolder(doc, recordId, &folder)) return;
    CArcDlgCheckedOut dialog;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            // The reference names the record itself; its locator finds the
            // files under the owner archive's folders.
            ArcFileRef ref = arc_vault_commands::documentRef(recordId, CArcUtil::JoinPath(folder, name.c_str()));
            int out = 0;
            // A name is listed when the record's folder holds the file and a local copy exists for
            // it; the vault itself is not asked.
            if (arcIsCheckedOut(ref, &out)) dialog.files.push_back(name);
        }
        ::closedir(listing);
    }
    // readdir returns names in no fixed order, so they are sorted before being shown.
    std::sort(dialog.files.begin(), dialog.files.end());
    // From here on dialog.files holds only the chosen names, as DoModal replaced the full list on
    // IDOK.
    if (dialog.DoModal() != IDOK) return;
    std::vector<std::string> chosen;
    for (const std::string& name : dialog.files) chosen.push_back(CArcUtil::JoinPath(folder, name.c_str()));
    arcCheckInDocuments(chosen, recordId, dialog.comment, true);
    // The record's data follows the documents under the same comment, whatever number of them was
    // accepted.
    arcCheckInRecordData(recordId, dialog.comment);
}

LRESULT CALLBACK arcCmdCheckInDocuments(tagHOSACMD* command) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    // A query for the command's state must return here without starting a check-in. A null
    // document gives the disabled state, and on the command path arcCheckInCheckedOutDocuments
    // handles null itself.
    if (HOSAAsksForState(command))
        return doc && doc->HasAttachedDocuments(doc->CurrentPosition()) ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    arcCheckInCheckedOutDocuments(doc);
    return 1;
}
