/*
 * Keeps the last entered field values so that they can be offered again, in a store chosen by
 * field type: DB_MEMO texts in a table of the archive's database, the others in the profile.
 * arcWriteRecentInput, fed from a dialog's controls, and arcCopyRecordToRecentInput, fed from a
 * stored record, both end in writeValue, which makes that choice; arcLoadRecentMemo reads a memo
 * back. The memo path shares one open recordset per document and table name, and findRow leaves it
 * on the wanted row, so a search must come right before each read or update.
 */
#include "recent_input.h"

#include <cstring>

#include "document.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_recent_input {

constexpr const char* kProfileColumn = "ProfileName";
constexpr const char* kFieldColumn = "Zyl-Ref";
constexpr const char* kContentColumn = "Content";
// Error numbers are compared with the low 16 bits of a result, so callers mask off the upper bits
// first.
constexpr int kNoCurrentRecord = 3021;
constexpr int kTableNotFound = 3078;
constexpr int kProfileNameLength = 255;

// The memo table's recordset of the archive, opened once per archive and
// kept in its map; created first when create and it is missing. 0 when
// it cannot be had.
HDBRECORDSET memoRecordset(CArcDoc* doc, bool create) {
    const std::string table = arcRecentMemoTableName();
    auto& open = doc->NamedRecordsets();
    // Callers share this one recordset and its current row, so no caller can count on the row an
    // earlier call left.
    if (const auto found = open.find(table); found != open.end()) return found->second;
    HDBRECORDSET recordset = 0;
    int result = dbOpenRecordset(&recordset, doc->Database(), table.c_str(), 2, 640);
    if (result != 0) {
        // Only a missing table leads to creation; any other open error gives 0. After creation the
        // same open is tried once more.
        if (!create || (result & 0xFFFF) != kTableNotFound || arcCreateRecentMemoTable(doc, table) != 0) return 0;
        if (dbOpenRecordset(&recordset, doc->Database(), table.c_str(), 2, 640) != 0) return 0;
    }
    open[table] = recordset;
    return recordset;
}

// A text as an SQL string literal: in single quotes, every quote doubled.
std::string quoted(const std::string& text) {
    std::string literal = "'";
    // O'Neil becomes 'O''Neil'; a single quote left as it is would end the literal early and break
    // the condition.
    for (const char c : text) literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

// Moves to the user's row of the field: 1 found, 0 none, -1 a search error.
int findRow(HDBRECORDSET recordset, int fieldId) {
    const std::string condition = std::string("[") + kProfileColumn + "] = " + quoted(arcRecentProfileName()) +
                                  " AND [" + kFieldColumn + "] = " + std::to_string(fieldId);
    int found = 0;
    const int result = dbFindFirst(recordset, condition.c_str(), &found);
    // An error whose low word is 3021 counts as "none", so arcStoreRecentMemo then adds a row,
    // while -1 makes it write nothing.
    if (result != 0 && (result & 0xFFFF) != kNoCurrentRecord) return -1;
    return result == 0 && found ? 1 : 0;
}

// Writes one field's text as recent input: memo texts into the memo
// table, the others into the archive's profile section. An empty text
// leaves no key unless keepEmpty, so the field's own default shows next
// time.
void writeValue(CArcDoc* doc, const ARC_FIELD& field, const std::string& text, const std::string& section,
                bool keepEmpty) {
    // Memos ignore keepEmpty: an empty text is stored too. Deleting the profile section does not
    // touch the memo table, so this is what replaces an earlier memo the user has cleared.
    if (field.type == DB_MEMO) {
        arcStoreRecentMemo(doc, field.id, text.c_str());
    } else if (keepEmpty || !text.empty()) {
        appWriteProfileString(section.c_str(), arcRecentInputKey(field.id).c_str(), text.c_str(), 1);
    }
}

}  // namespace arc_recent_input

std::string arcRecentInputSection(const CArcDoc* doc) { return arcUtil().Format(4048, doc->ArchiveId().c_str()); }

std::string arcRecentInputKey(int fieldId) { return arcUtil().Format(4049, fieldId); }

std::string arcRecentMemoTableName() { return CArcUtil::MakeValidDbName("LRMemo - " + CArcUtil::GetComputerName()); }

std::string arcRecentProfileName() {
    // Every user's profile file has the same name here; its folder is what
    // tells users apart.
    std::string name = appGetUserProfile();
    // Keeps the last 255 characters, the width of the name column: a name of 300 loses its first
    // 45. Searching and adding both use this result, so a shortened name still matches its row.
    if (name.size() > static_cast<size_t>(arc_recent_input::kProfileNameLength))
        name.erase(0, name.size() - arc_recent_input::kProfileNameLength);
    return name;
}

void arcWriteRecentInput(const std::vector<int>& fieldIndexes, CArcDoc* doc, HWND dialog, int controlBase) {
    if (!doc) return;
    const std::string section = arcRecentInputSection(doc);
    // Must come before the loop: writeValue skips empty texts here, so without the deletion a
    // cleared field would keep its old key.
    appWriteProfileString(section.c_str(), nullptr, nullptr, 1);
    for (size_t position = 0; position < fieldIndexes.size(); ++position) {
        const ARC_FIELD& field = doc->FieldTable()[static_cast<size_t>(fieldIndexes[position])];
        if (field.attributes & kFieldNotInEntry) continue;
        // The control number follows the position in fieldIndexes, not the field index: with base
        // 100 and indexes {4, 7}, control 101 belongs to field 7. A skipped field still uses up
        // its number.
        const HWND control = ::GetDlgItem(dialog, controlBase + static_cast<int>(position));
        std::string text(static_cast<size_t>(::GetWindowTextLength(control)) + 1, '\0');
        text.resize(static_cast<size_t>(::GetWindowText(control, text.data(), static_cast<int>(text.size()))));
        arc_recent_input::writeValue(doc, field, text, section, false);
    }
}

void arcStoreRecentMemo(CArcDoc* doc, int fieldId, const char* text) {
    using namespace arc_recent_input;
    if (!doc || !text) return;
    const HDBRECORDSET recordset = memoRecordset(doc, true);
    if (!recordset) return;
    const int row = findRow(recordset, fieldId);
    if (row < 0) return;
    const std::string profile = arcRecentProfileName();
    // A found row is updated (0), an absent one added (1); only the added row needs the profile
    // name.
    const int result = row ? dbSetFields(recordset, 0, kFieldColumn, fieldId, kContentColumn, text, nullptr)
                           : dbSetFields(recordset, 1, kProfileColumn, profile.c_str(), kFieldColumn, fieldId,
                                         kContentColumn, text, nullptr);
    // A failed write leaves its edit open.
    if (result != 0) dbCancelUpdate(recordset);
}

bool arcLoadRecentMemo(CArcDoc* doc, int fieldId, std::string* text) {
    using namespace arc_recent_input;
    text->clear();
    if (!doc) return false;
    const HDBRECORDSET recordset = memoRecordset(doc, false);
    if (!recordset || findRow(recordset, fieldId) != 1) return false;
    VARIANT value;
    VariantInit(&value);
    const bool read = dbGetFieldVariant(recordset, kContentColumn, &value) == 0 &&
                      arcUtil().FormatFieldValue(DB_MEMO, value, text, 0);
    // Runs whether or not the read worked; VariantInit above makes clearing valid in both cases.
    VariantClear(&value);
    if (!read) text->clear();
    return read;
}

int arcCreateRecentMemoTable(CArcDoc* doc, const std::string& table) {
    if (!doc) return -1;
    const DB_FIELDDESC profile = arcDescribeField(arc_recent_input::kProfileColumn, DB_TEXT, 255);
    const DB_FIELDDESC field = arcDescribeField(arc_recent_input::kFieldColumn, DB_LONG);
    const DB_FIELDDESC content = arcDescribeField(arc_recent_input::kContentColumn, DB_MEMO);
    if (dbCreateTable(doc->Database(), table.c_str(), &profile, nullptr, nullptr) != 0) return -1;
    if (dbAppendField(doc->Database(), table.c_str(), &field) != 0) return -1;
    return dbAppendField(doc->Database(), table.c_str(), &content) == 0 ? 0 : -1;
}

int arcCopyRecordToRecentInput(long recordId, CArcDoc* doc, int switches) {
    if (!(switches & kRecentCopy)) return 0;
    if (!doc) doc = CArcUtil::GetActiveDoc();
    if (!doc) return 0;
    const HDBRECORDSET images = doc->Images();
    int position = -1;
    // Taken before the search, which moves the recordset. Without the switch position stays -1 and
    // no move back follows.
    if (switches & kRecentKeepPosition) dbGetPosition(images, &position);
    const std::string condition = "[" + doc->GetFieldName(1, true) + "] = " + std::to_string(recordId);
    int found = 0;
    int result = dbFindFirst(images, condition.c_str(), &found);
    if (result == 0 && found) {
        const std::string section = arcRecentInputSection(doc);
        for (const int index : doc->ViewMap(5)) {
            const ARC_FIELD& field = doc->FieldTable()[static_cast<size_t>(index)];
            if (field.attributes & kFieldNotInEntry) continue;
            VARIANT value;
            VariantInit(&value);
            result = dbGetFieldVariant(images, field.name, &value);
            std::string text;
            if (result == 0) arcUtil().FormatFieldValue(field.type, value, &text, 0);
            VariantClear(&value);
            // The first failed read ends the copy: fields written before it stay written, and the
            // function reports the error and returns 0.
            if (result != 0) break;
            // Empty values are written too, since this path does not delete the section and an
            // older value would otherwise remain.
            arc_recent_input::writeValue(doc, field, text, section, true);
        }
    }
    if (switches & kRecentKeepPosition && position >= 0) dbMoveTo(images, position);
    if (result != 0 && (result & 0xFFFF) != arc_recent_input::kNoCurrentRecord) arcUtil().ReportDbError();
    return result == 0 && found ? 1 : 0;
}
