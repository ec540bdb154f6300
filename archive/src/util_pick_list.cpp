// The pick list of a field in a combo box: the rows of the field's pick
// list table in list order, each formatted as the field's values are shown.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "document.h"
#include "util.h"
#include "zylbase/debuglog.h"
#include "zylutil/profile.h"

namespace arc_pick_list {

// A trace line of the pick list, written only while the profile switch
// "DebugPicklist" is on.
void trace(const char* format, ...) {
    // The switch is read again on every call, so with it off a trace costs one profile lookup and
    // no formatting. Lines beyond 511 characters are cut by vsnprintf.
    if (!appGetProfileInt("Database", "DebugPicklist", 0, 3)) return;
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    dbgPrintLog(0, "Database: %s", line);
}

// The engine's "no such table" answers, with the facility bits of a
// COM-wrapped error number ignored.
bool isTableMissing(int result) {
    // Clearing the bits turns 0x800A0C06 into 0xC06, which is 3078; a plain 3078 has none of these
    // bits and passes unchanged.
    const int number = result & ~static_cast<int>(0x800A0000u);
    return number == 3078 || number == 3376;
}

}  // namespace arc_pick_list

// The combo is emptied before the query runs, so a failed query leaves an empty list, and a
// failure at a later row leaves the entries added up to then.
void CArcUtil::FillFieldCombo(HWND dialog, CArcDoc* doc, int fieldIndex, int controlId, const ARC_FIELD* field) const {
    using arc_pick_list::trace;
    // A field passed in wins over the index. An index outside the table leaves field null, and the
    // method returns with the combo untouched.
    if (!field && doc && fieldIndex >= 0 && fieldIndex < static_cast<int>(doc->FieldTable().size()))
        field = &doc->FieldTable()[static_cast<size_t>(fieldIndex)];
    if (!doc || !field) return;
    const std::string table = Format(3785, field->id);
    const std::string sql = "select * from [" + table + "] order by [" + GetString(3625) + "];";
    const HWND combo = dialog ? ::GetDlgItem(dialog, controlId) : nullptr;
    HDBRECORDSET rs = 0;
    int count = 0, failed = 0;
    std::string last;
    // Stays false on each early failure, which sends control to the parameter trace at the end.
    bool ended = false;
    if (!combo) {
        trace("FillFieldCombo(): pointer to CComboBox is NULL");
    } else {
        ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
        // The calls form a chain in which each runs only if the one before succeeded; failed keeps
        // the code of the one that stopped it.
        if ((failed = dbOpenRecordset(&rs, doc->Database(), sql.c_str(), 2, 640)) != 0) {
            rs = 0;
            if (arc_pick_list::isTableMissing(failed)) trace("FillFieldCombo(): table not found.");
            else trace("FillFieldCombo(): dbOpenRecordset() failed and returned: %d", failed);
        } else if ((failed = dbGetRecordCount(rs, &count)) != 0) {
            // An empty table skips the move to a first row, runs the loop zero times and counts as
            // a normal end.
            trace("FillFieldCombo(): dbGetRecordCount() failed and returned: %d", failed);
        } else if (count > 0 && (failed = dbMoveFirst(rs)) != 0) {
            trace("FillFieldCombo(): dbMoveFirst() failed and returned: %d", failed);
        } else {
            ended = true;
            for (int row = 0; row < count; ++row) {
                int eof = 0;
                if ((failed = dbGetEOF(rs, &eof)) != 0) {
                    trace("FillFieldCombo(): dbGetEOF() failed and returned: %d", failed);
                    break;
                }
                // Guards against a record count larger than the rows that can be reached; failed
                // is 0 here, so this is no error.
                if (eof) break;
                VARIANT value;
                VariantInit(&value);
                if ((failed = dbGetFieldVariant(rs, field->name, &value)) != 0) {
                    trace("FillFieldCombo(): dbGetFieldVariant() failed and returned: %d", failed);
                    break;
                }
                // The text is copied into last before the value is cleared. It also outlives the
                // loop, so that the trace can name the last entry reached.
                FormatFieldValue(field->type, value, &last, 0);
                VariantClear(&value);
                ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(last.c_str()));
                if ((failed = dbMoveNext(rs)) != 0) {
                    trace("FillFieldCombo(): dbMoveNext() failed and returned: %d", failed);
                    break;
                }
            }
            // Tells the two kinds of break apart: end of rows leaves failed at 0, a database error
            // leaves its code.
            ended = failed == 0;
        }
    }
    if (!ended) {
        trace("FillFieldCombo(): Params:              nField==%d, nCtlID==%d", fieldIndex, controlId);
        trace("                  SQL:                 '%s'", sql.c_str());
        trace("                  record count:        %ld", static_cast<long>(count));
        trace("                  field name:          '%s'", field->name);
        trace("                  last picklist entry: '%s'", last.c_str());
        // A missing combo box arrives here with failed at 0 and is traced without an error
        // message.
        if (failed) ReportDbError();
    }
    // Reached after success and failure alike; rs is 0 when the open failed, so only an opened
    // recordset is closed.
    if (rs && dbCloseRecordset(rs)) ReportDbError();
}
