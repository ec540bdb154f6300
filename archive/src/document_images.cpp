// Closing and reopening the images recordset around changes of the record
// database, keeping the filter, the sort order and the current record.
#include "document.h"
#include "util.h"

void CArcDoc::CloseImages() {
    if (images_ && dbCloseRecordset(images_)) arcUtil().ReportDbError();
    images_ = 0;
}

bool CArcDoc::ReopenImages(long findId) {
    if (images_) return true;
    std::string sql = "select * from [" + arcUtil().GetString(3500) + "]";
    if (!filter_.empty()) sql += " where (" + filter_ + ")";
    sql += " " + sortClause_ + ";";
    if (!OpenImages(sql, &images_)) return false;
    if (dbGetRecordCount(images_, &recordCount_)) {
        arcUtil().ReportDbError();
        return false;
    }
    currentPosition_ = 0;
    if (recordCount_ > 0 && findId >= 0) {
        int found = 0;
        const std::string criteria = "[" + GetFieldName(1, true) + "] = " + std::to_string(findId);
        if (dbFindFirst(images_, criteria.c_str(), &found)) arcUtil().ReportDbError();
        else if (found) dbGetPosition(images_, &currentPosition_);
    }
    CacheLoadWindow(currentPosition_, currentPosition_, false);
    return true;
}
