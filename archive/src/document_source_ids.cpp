// Whether the archive holds records copied from other archives, which keep
// the id of their source archive (and their files there).
#include "document.h"
#include "util.h"

bool CArcDoc::RecordsCarryArchiveId() const {
    if (carryArchiveId_ >= 0) return carryArchiveId_ != 0;
    carryArchiveId_ = 0;
    const std::string sourceId = GetFieldName(12, true);
    if (sourceId.empty() || !database_) return false;
    // A query of its own: the images recordset keeps its current record,
    // and opening the archive does not wait for a search of every record.
    const std::string sql = "select top 1 [" + sourceId + "] from [" + arcUtil().GetString(3500) + "] where [" +
                            sourceId + "] <> '';";
    HDBRECORDSET rs = 0;
    int eof = 1;
    const int result = dbOpenRecordset(&rs, database_, sql.c_str(), 2, 640);
    if (result || dbGetEOF(rs, &eof)) arcUtil().ReportDbError();
    if (rs) dbCloseRecordset(rs);
    carryArchiveId_ = !result && !eof ? 1 : 0;
    return carryArchiveId_ != 0;
}
