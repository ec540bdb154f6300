// Command 3509 of the archive document: the current record's image is
// replaced with an image buffer through dbReplaceImage.
#include "archive/insertion.h"
#include "document.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "kpx/buffers.h"
#include "macro_lines.h"
#include "replace_image.h"
#include "texts.h"
#include "util.h"
#include "zylgal/requests.h"

namespace arc_replace_command {

constexpr UINT kCommand = 3509;
// Through the record-entry dialog, asking before an image of another
// record is taken.
constexpr int32_t kCommandFlags = 1 | kArcReplaceWithDialog | kArcReplaceAskForeign | kArcReplaceRefuseForeign;

WORD currentImage() { return static_cast<WORD>(tbGetItem(TBTYPE_IMAGE, TBROLE_CURRENT)); }

// With an empty filtered set the archive may still hold records: one
// before the record being inserted, or any when no insertion runs.
bool holdsRecords(CArcDoc& archive) {
    if (archive.RecordCount() > 0) return true;
    if (!archive.Database()) return false;
    const std::string column = "[" + archive.GetFieldName(1, true) + "]";
    const int inserting = dbInsertionRecord(-2);
    const std::string condition = inserting >= 0 ? column + " < " + std::to_string(inserting) : column + " >= 0";
    const std::string sql = "select " + column + " from [" + arcUtil().GetString(3500) + "] where " + condition + ";";
    HDBRECORDSET rows = 0;
    if (dbOpenRecordset(&rows, archive.Database(), sql.c_str(), 2, 640)) return false;
    int eof = 1;
    const bool found = dbGetEOF(rows, &eof) == 0 && !eof;
    dbCloseRecordset(rows);
    return found;
}

}  // namespace arc_replace_command

void CArcDoc::OnUpdateReplaceImage(CCmdUI* cmdUI) {
    using namespace arc_replace_command;
    const WORD source = currentImage();
    cmdUI->Enable(!IsReadOnly() && source != 0xFFFF && bmpGetType(source) && holdsRecords(*this));
}

void CArcDoc::OnReplaceImage() {
    using namespace arc_replace_command;
    tagHOSACMD info{};
    const bool fromMacro = HOSAGetOnCommandInfo(kCommand, &info) && HOSAGetArgCount(&info) > 0;
    LONG_PTR buffer = -1;
    if (fromMacro && !HOSAGetArgInt(&info, 0, &buffer)) return;
    if (buffer == -1) buffer = currentImage();
    if (buffer < 0 || buffer >= 0xFFFF) return;
    const tagARCREPLACEIMAGE request{static_cast<int32_t>(buffer), kCommandFlags, -1};
    if (dbReplaceImage(&request) != kArcReplaceDone) return;
    arcRecordCommand(kCommand, {static_cast<long>(buffer)});
    if (fromMacro) HOSASetCommandReturnValue(kCommand, 1, 0);
}
