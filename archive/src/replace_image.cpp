#include "replace_image.h"

#include <strings.h>

#include <string>

#include "archive/insertion.h"
#include "archive/links.h"
#include "document.h"
#include "insert.h"
#include "texts.h"
#include "util.h"
#include "vault.h"
#include "vault_dialogs.h"
#include "zylutil/messages.h"

namespace arc_replace_image {

// Does the image carry the link of this record of this archive, written
// when the record's image was loaded (mode 0)?
bool imageBelongsToRecord(UINT imageBuffer, const CArcDoc& archive, int recordId) {
    tagDBLINK link{};
    if (!dbGetImageDatabaseLink(imageBuffer, &link, sizeof link)) return false;
    const std::string linkedArchive(link.archiveId, strnlen(link.archiveId, sizeof link.archiveId));
    return strcasecmp(linkedArchive.c_str(), archive.ArchiveId().c_str()) == 0 &&
           static_cast<int>(link.recordId) == recordId && link.auxValue == 0;
}

// Steps 8 and 16: 0 to go on, else the refusal.
int checkForeignImage(const tagARCREPLACEIMAGE& request, const CArcDoc& archive, int recordId) {
    const bool ask = request.flags & kArcReplaceAskForeign, refuse = request.flags & kArcReplaceRefuseForeign;
    if (!ask && !refuse) return 0;
    if (imageBelongsToRecord(static_cast<UINT>(request.imageBuffer), archive, recordId)) return 0;
    if (!ask) return kArcReplaceRefused;
    // With warnings off nobody is asked: an image that would be refused
    // stays refused.
    const int answer =
        arcMessageBox(3999, nullptr, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, refuse ? IDNO : IDYES);
    if (answer == IDYES) return 0;
    return utlWarningsEnabled() ? kArcReplaceDeclined : kArcReplaceRefused;
}

// The insertion pipeline on the record whose image is replaced.
int insertReplacement(CArcDoc* archive, bool withDialog) {
    int record = -1;
    if (withDialog) return arcInsertWithRecordDialog(archive, true, &record, false);
    return arcInsertRecord(archive, 0, nullptr, &record, false, false);
}

// Under vault security the record's image file changes only between a
// check-out and a check-in with the user's comment.
class VaultCheckOut {
public:
    explicit VaultCheckOut(int recordId) { ref_.recordId = recordId, ref_.kind = kArcFileImage; }
    bool Take() {
        std::string local;
        return arcCheckOut(ref_, &local) == 0;
    }
    void Undo() { arcUndoCheckOut(ref_); }
    void CheckIn() {
        CArcDlgCheckIn dialog;
        {
            arc::ResourceScope resources;
            if (dialog.DoModal() != IDOK) dialog.comment.clear();
        }
        arcCheckIn(ref_, dialog.comment);
        arcCheckInRecordData(ref_.recordId, dialog.comment);
    }

private:
    ArcFileRef ref_;
};

// Sets the module's replacing switch for its life.
class ReplacingScope {
public:
    ReplacingScope() { setReplacing(true); }
    ~ReplacingScope() { setReplacing(false); }
    ReplacingScope(const ReplacingScope&) = delete;
    ReplacingScope& operator=(const ReplacingScope&) = delete;

private:
    static void setReplacing(bool on) { arcSetImageReplacementRunning(on); }
};

}  // namespace arc_replace_image

int dbReplaceImage(const tagARCREPLACEIMAGE* request) {
    using namespace arc_replace_image;
    CArcDoc* archive = CArcUtil::GetActiveDoc();
    if (!archive || !request) return kArcReplaceNoArchive;
    arc::ResourceScope resources;
    ReplacingScope replacing;
    const int current = archive->RecordCount() > 0 ? archive->GetCurrentRecordId(0) : -1;
    const int recordId = request->recordId > 0 ? request->recordId : current;
    // Without a record the pipeline would make a new one instead.
    if (recordId < 1) return kArcReplaceNoRecord;
    if (const int refusal = checkForeignImage(*request, *archive, recordId)) return refusal;
    const bool vaulted = arcIsFdaSecurity();
    VaultCheckOut checkOut(recordId);
    if (vaulted && !checkOut.Take()) return kArcReplaceCheckOutFailed;
    dbInsertionRecord(recordId);
    const int inserted = insertReplacement(archive, request->flags & kArcReplaceWithDialog);
    dbInsertionRecord(-1);
    if (vaulted && inserted == 0) checkOut.CheckIn();
    if (vaulted && inserted != 0) checkOut.Undo();
    return inserted == 0 ? kArcReplaceDone : kArcReplaceInsertFailed;
}
