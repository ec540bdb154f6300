// The record cache: a window of at most 144 consecutive records of the
// images recordset with their values, cell flags and thumbnails.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document.h"
#include "main_window.h"
#include "thumbnails.h"
#include "util.h"
#include "zylutil/crt_saver.h"
#include "zylutil/profile.h"

namespace arc_cache {

// Bits of a cell's flags. CacheReadRow writes 0 for a cell it has read, 2 for one it could not
// read and 2 | 1 = 3 when the record is deleted, so any non-zero value means that the cell has no
// usable value.
constexpr uint8_t kUnreadable = 2;
constexpr uint8_t kDeleted = 1;

std::string text(UINT id) { return arcUtil().GetString(id); }

// True when a where clause is one criterion: no ';' and no parenthesis
// closed before it was opened, outside quoted texts. The clause then goes
// into the statement wrapped in parentheses, so it cannot end the
// condition early or add a statement.
bool isSingleCriterion(const std::string& clause) {
    // The depth is tested at each closing parenthesis, not only at the end: "a) or (b" balances in
    // total but is refused at its first ")". Inside quotes nothing counts, so 'x;y' passes, and a
    // doubled quote closes and reopens the text. An open quote or parenthesis at the end is
    // refused, and an empty clause passes.
    char quote = 0;
    int depth = 0;
    for (char c : clause) {
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') quote = c;
        else if (c == ';') return false;
        else if (c == '(') ++depth;
        else if (c == ')' && --depth < 0) return false;
    }
    return quote == 0 && depth == 0;
}

}  // namespace arc_cache

// Gives the column's name in the table, for building statements, or the text shown to the user.
// Both are empty when there is none, so the result should not go into a statement unchecked for a
// field the archive may lack.
std::string CArcDoc::GetFieldName(int id, bool fromTable) const {
    if (fromTable) return FieldColumnName(id);
    UINT textId = 0;
    // Most texts lie at 3579 plus the id, so id 1 is 3580 and id 18 is 3597. Ids 16 and 17 are
    // crossed: 16 has 3596 and 17 has 3595. Id 29 and ids above 33 have no text.
    if (id == 0) textId = 3621;
    else if ((id >= 1 && id <= 15) || (id >= 18 && id <= 28) || (id >= 30 && id <= 33)) textId = 3579 + static_cast<UINT>(id);
    else if (id == 16) textId = 3596;
    else if (id == 17) textId = 3595;
    return textId ? arc_cache::text(textId) : "";
}

// Hands out the name held in the field list, not a copy; a missing field gives "" and not a null
// pointer.
const char* CArcDoc::FieldColumnName(int id) const {
    const int index = FindFieldIndex(id);
    return index < 0 ? "" : fields_[static_cast<size_t>(index)].name;
}

// The index found is also the cell's place within a cached row, as CacheValue and CacheFlags
// expect it. An archive need not have every field, so callers check for -1.
int CArcDoc::FindFieldIndex(int id) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].id == id) return static_cast<int>(i);
    return -1;
}

bool CArcDoc::CacheAllocate() {
    // The old cells are released first: overwriting them in the assignments below would lose the
    // strings they own.
    CacheFree();
    const size_t cells = static_cast<size_t>(kCacheRows) * fields_.size();
    // Every cell a copy of one that VariantInit made, rather than a call per
    // cell.
    VARIANT empty;
    VariantInit(&empty);
    try {
        values_.assign(cells, empty);
        cellFlags_.assign(cells, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CArcDoc::CacheFree() {
    // A VARIANT has no destructor that releases its contents, so each one is cleared before the
    // vector drops it.
    for (VARIANT& v : values_) VariantClear(&v);
    values_.clear();
    cellFlags_.clear();
    for (int row = 0; row < kCacheRows; ++row) FreeThumbnail(row);
    cachedRows_ = 0;
}

// Cells lie row after row: with 20 fields, row 2 and field 3 is cell 43. The row is counted from
// the top of the window, so a record's row is its position minus cacheTop_. Nothing is checked
// here; callers make sure that the row is cached and the field exists.
const VARIANT& CArcDoc::CacheValue(int row, int field) const {
    return values_[static_cast<size_t>(row) * fields_.size() + static_cast<size_t>(field)];
}

uint8_t CArcDoc::CacheFlags(int row, int field) const {
    return cellFlags_[static_cast<size_t>(row) * fields_.size() + static_cast<size_t>(field)];
}

// The cache owns the thumbnail blocks. The handle is set to null after freeing, so a row may be
// freed repeatedly.
void CArcDoc::FreeThumbnail(int row) {
    if (thumbnails_[row]) GlobalFree(thumbnails_[row]);
    thumbnails_[row] = nullptr;
}

// Empties the cells and flags but not the thumbnail, so callers that drop a row also call
// FreeThumbnail.
void CArcDoc::ClearRowCells(int row) {
    const size_t f = fields_.size();
    VARIANT* cells = &values_[static_cast<size_t>(row) * f];
    for (size_t i = 0; i < f; ++i)
        if (cells[i].vt != VT_EMPTY) VariantClearInline(&cells[i]);
    std::memset(&cellFlags_[static_cast<size_t>(row) * f], 0, f);
}

// Shifts rows within the window for the two scroll methods; source and target may overlap. Moving
// 96 rows from 48 to 0 first frees rows 0 to 47, then shifts, and leaves rows 96 to 143 empty.
void CArcDoc::MoveRows(int from, int to, int count) {
    if (count <= 0 || from == to) return;
    const size_t f = fields_.size();
    // What the rows outside the moved ones held goes first.
    for (int row = to; row < to + count; ++row) {
        if (row >= from && row < from + count) continue;
        ClearRowCells(row);
        FreeThumbnail(row);
    }
    // A cell's contents move with it (no copies): the rows left behind are
    // made empty without being freed.
    const auto first = [&](int row) { return static_cast<size_t>(row) * f; };
    std::memmove(&values_[first(to)], &values_[first(from)], first(count) * sizeof(VARIANT));
    std::memmove(&cellFlags_[first(to)], &cellFlags_[first(from)], first(count));
    std::memmove(&thumbnails_[to], &thumbnails_[from], static_cast<size_t>(count) * sizeof(HGLOBAL));
    // The rows left behind are the source rows the target does not cover. Moving up from 48 to 0
    // with 96 rows gives max(48, 96) = 96 up to 144; moving down from 0 to 48 gives 0 up to
    // min(96, 48) = 48.
    const int leftFirst = from < to ? from : std::max(from, to + count);
    const int leftEnd = from < to ? std::min(from + count, to) : from + count;
    if (leftFirst < leftEnd) {
        static_assert(VT_EMPTY == 0, "an empty cell is all zero bytes");
        const size_t rows = static_cast<size_t>(leftEnd - leftFirst);
        // VariantClear would be wrong here: these bytes are duplicates of cells that now live in
        // the target rows, and it would free strings still in use there.
        std::memset(&values_[first(leftFirst)], 0, first(static_cast<int>(rows)) * sizeof(VARIANT));
        std::memset(&cellFlags_[first(leftFirst)], 0, first(static_cast<int>(rows)));
        std::fill_n(&thumbnails_[leftFirst], rows, nullptr);
    }
}

// A record without a thumbnail is no error: the result is then true with *dib null. False means a
// failed search, allocation or read. The caller owns the block it receives.
bool CArcDoc::ReadThumbnailOf(int32_t id, HGLOBAL* dib) {
    *dib = nullptr;
    if (id < 1) return true;
    // Thumbnails are spread over several databases by id. Ids start at 1, so subtracting 1 keeps
    // id kThumbsPerDatabase in database 0 and puts the next one in database 1.
    const int n = (id - 1) / kThumbsPerDatabase;
    if (thumbDbCount_ < n + 1 || !OpenThumbnailTable(n)) return true;
    const HDBRECORDSET rs = thumbs_[static_cast<size_t>(n)];
    bool found = false;
    if (!arcFindThumbnailRow(rs, id, &found)) return false;
    if (!found) return true;
    int size = -1;
    const std::string blob = arc_cache::text(3621);
    if (dbGetCurrentFieldSize(rs, blob.c_str(), &size) || size <= 0) return true;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (!block) return false;
    // The engine writes straight into the locked block, which must therefore stay locked until
    // dbGetField returns.
    DB_BINARY binary{size, static_cast<BYTE*>(GlobalLock(block))};
    const int result = dbGetField(rs, blob.c_str(), &binary);
    GlobalUnlock(block);
    if (result == 0) *dib = arcDecompressThumbnail(block);
    GlobalFree(block);
    return result == 0;
}

// Fills a cache row from the record the recordset stands on, without moving it; the caller
// positions it first. Returns false for a deleted or unreadable record, whose cells are then
// flagged instead of filled.
bool CArcDoc::CacheReadRow(int row) {
    FreeThumbnail(row);
    const size_t f = fields_.size();
    int id = -1;
    bool deleted = false;
    int result = dbGetField(images_, FieldColumnName(1), &id);
    // The engine's code for a deleted record. It is an expected case when others edit the archive,
    // so it is flagged but not reported.
    if (result == 3167) {
        deleted = true;
    } else if (result == 0 && id != -1) {
        // Thumbnails are not read in view kind 3; CacheLoadThumbnails can fill them in later. A
        // thumbnail that fails to load leaves its place null and does not fail the row.
        if (arcGetViewKind() != 3) {
            HGLOBAL dib = nullptr;
            if (ReadThumbnailOf(id, &dib)) thumbnails_[row] = dib;
        }
        // The row's fields in one call: the engine finds the record once.
        rowFieldNames_.resize(f - 1);
        for (size_t i = 1; i < f; ++i) rowFieldNames_[i - 1] = fields_[i].name;
        result = dbGetFieldVariants(images_, rowFieldNames_.data(), static_cast<int>(f - 1),
                                    &values_[static_cast<size_t>(row) * f + 1]);
        if (!result) {
            std::fill_n(cellFlags_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(row) * f + 1), f - 1, 0);
            return true;
        }
        if (result == 3167) deleted = true;
    }
    // Reached for a deleted record, an engine error, or an id of -1 read without error. Only the
    // engine error is reported.
    for (size_t i = 1; i < f; ++i) {
        VariantClear(&values_[static_cast<size_t>(row) * f + i]);
        cellFlags_[static_cast<size_t>(row) * f + i] =
            static_cast<uint8_t>(arc_cache::kUnreadable | (deleted ? arc_cache::kDeleted : 0));
    }
    if (result && !deleted) arcUtil().ReportDbError();
    return false;
}

// Replaces the whole window so that it holds records first to last. It is at least kCacheStep rows
// and at most kCacheRows; a longer range is cut at its end.
bool CArcDoc::CacheLoadWindow(int first, int last, bool noCentre) {
    int rows = kCacheStep;
    if (last >= first && last - first + 1 > kCacheStep) rows = std::min(last - first + 1, kCacheRows);
    // An empty recordset has no record to move to, so the window is just emptied, which counts as
    // success.
    if (recordCount_ == 0) {
        for (int row = 0; row < cachedRows_; ++row) {
            ClearRowCells(row);
            FreeThumbnail(row);
        }
        cacheTop_ = cachedRows_ = 0;
        return true;
    }
    // Rows left over are split around the wanted range so that scrolling either way finds some
    // loaded. If the step were 48, record 100 alone would leave 47 spare, 23 of them before it,
    // and the window would start at 77.
    const int spare = rows - (last - first + 1);
    if (first <= 0) cacheTop_ = 0;
    else if (first > last || noCentre || spare <= 0) cacheTop_ = first;
    else cacheTop_ = std::max(0, first - spare / 2);
    for (int row = 0; row < kCacheRows; ++row) FreeThumbnail(row);
    if (dbMoveTo(images_, cacheTop_)) {
        arcUtil().ReportDbError();
        cachedRows_ = 0;
        return false;
    }
    // CacheReadForward appends behind cachedRows_, so zero makes it fill from row 0 on.
    cachedRows_ = 0;
    return CacheReadForward(rows);
}

// Appends up to rows records behind the cached ones. The recordset must already stand on record
// cacheTop_ + cachedRows_, or rows and positions no longer match. The end of the recordset and a
// full cache end it as success.
bool CArcDoc::CacheReadForward(int rows) {
    // One guard around the engine calls of all rows: the guards of the
    // single calls inside it leave their work to it.
    CUtlCrtSaver guard(0, -1);
    int eof = 0;
    for (int read = 0; read < rows && cachedRows_ < kCacheRows; ++read) {
        if (dbGetEOF(images_, &eof)) {
            arcUtil().ReportDbError();
            return false;
        }
        if (eof) break;
        if (!CacheReadRow(cachedRows_)) return false;
        // Counted only after the row was read, so cachedRows_ does not include a row that failed.
        ++cachedRows_;
        if (dbMoveNext(images_)) {
            arcUtil().ReportDbError();
            return false;
        }
    }
    return true;
}

// Drops rows at the top only as far as the new ones need the room. With 144 rows full from record
// 0, a step of 48 and 1000 records, 48 rows go, 96 move up, reading resumes at record 144 and the
// window then starts at 48.
bool CArcDoc::CacheScrollForward() {
    if (recordCount_ == 0) return true;
    const int room = std::max(0, kCacheRows - cachedRows_);
    // Near the end fewer than a full step are left, so fewer rows are dropped and the window stays
    // full.
    const int want = std::min(kCacheStep, recordCount_ - cacheTop_ - cachedRows_);
    const int drop = std::max(0, want - room);
    const int keep = cachedRows_ - drop;
    if (drop > 0) {
        for (int row = 0; row < drop; ++row) {
            ClearRowCells(row);
            FreeThumbnail(row);
        }
        MoveRows(drop, 0, keep);
    }
    cachedRows_ = keep;
    if (dbMoveTo(images_, cacheTop_ + drop + keep)) {
        arcUtil().ReportDbError();
        return false;
    }
    if (!CacheReadForward(kCacheStep)) return false;
    cacheTop_ += drop;
    return true;
}

// The mirror of CacheScrollForward. With a full window of 144 from record 100 and a step of 48,
// the last 48 rows go, 96 move down to row 48, records 99 to 52 fill rows 47 to 0, and the top
// becomes 52.
bool CArcDoc::CacheScrollBackward() {
    if (recordCount_ == 0) return true;
    // Limited by the records that exist before the window: from a top of 10 only 10 rows are read.
    const int want = std::min(kCacheStep, cacheTop_);
    const int keep = std::min(cachedRows_ + want, kCacheRows) - want;
    if (want > 0) {
        for (int row = keep; row < cachedRows_; ++row) {
            ClearRowCells(row);
            FreeThumbnail(row);
        }
        MoveRows(0, want, keep);
    }
    cachedRows_ = keep;
    const int oldTop = cacheTop_;
    int read = 0;
    CUtlCrtSaver guard(0, -1);  // for all rows' engine calls, as in CacheReadForward
    if (want > 0) {
        if (dbMoveTo(images_, oldTop - 1)) {
            arcUtil().ReportDbError();
            return false;
        }
        // Reads from the old top towards the start, so each row joins the kept ones without a gap.
        for (int row = want - 1; row >= 0; --row) {
            if (!CacheReadRow(row)) return false;
            ++read;
            ++cachedRows_;
            // After row 0 there is no further step back, since that record may be the first of the
            // recordset.
            if (row > 0 && dbMovePrevious(images_)) {
                arcUtil().ReportDbError();
                return false;
            }
        }
    }
    cacheTop_ = oldTop - read;
    return true;
}

// Returns whether the window was changed, not whether the record could be read: false means it was
// cached already. A position within one step of the window scrolls it, so most rows stay; a
// farther one loads a new window around it. With records 100 to 243 cached, position 250 lies 7
// past the end.
bool CArcDoc::CacheEnsureRecord(int position) {
    const int p = position == -1 ? currentPosition_ : position;
    if (p < cacheTop_) {
        if (cacheTop_ - p > kCacheStep) CacheLoadWindow(p, p, false);
        else CacheScrollBackward();
        return true;
    }
    if (p < cacheTop_ + cachedRows_) return false;
    if (p - (cacheTop_ + cachedRows_ - 1) > kCacheStep) CacheLoadWindow(p, p, false);
    else CacheScrollForward();
    return true;
}

// Fills in the thumbnails that CacheReadRow left out. The cells stay as they are; only the ids are
// read again from the recordset.
bool CArcDoc::CacheLoadThumbnails() {
    int remembered = 0;
    dbGetPosition(images_, &remembered);
    bool moved = false;
    for (int row = 0; row < cachedRows_; ++row) {
        // A record that has no thumbnail also stays null, so it is looked up again at each call.
        if (thumbnails_[row]) continue;
        if (cacheTop_ + row >= recordCount_ || dbMoveTo(images_, cacheTop_ + row)) return false;
        moved = true;
        int id = -1;
        const int result = dbGetField(images_, GetFieldName(1, true).c_str(), &id);
        if (result == 3167) return false;
        if (result) {
            arcUtil().ReportDbError();
            return false;
        }
        HGLOBAL dib = nullptr;
        if (ReadThumbnailOf(id, &dib)) thumbnails_[row] = dib;
    }
    // Callers may rely on the recordset's position, so it is put back once all rows are done.
    if (moved) dbMoveTo(images_, remembered);
    return true;
}

// Source 1 answers from the cache for the current position; any other value asks the recordset,
// which may stand on a different record after cache reads. Callers of the second form move the
// recordset first. -1 means no id.
int CArcDoc::GetCurrentRecordId(int source) {
    if (source == 1) {
        const int index = FindFieldIndex(1);
        const int row = currentPosition_ - cacheTop_;
        if (index < 0 || row < 0 || row >= cachedRows_) return -1;
        const VARIANT& v = CacheValue(row, index);
        // A cell that could not be read is empty and not VT_I4, so it gives -1 and not a stray
        // number.
        return v.vt == VT_I4 ? static_cast<int>(v.lVal) : -1;
    }
    int id = -1;
    if (dbGetField(images_, GetFieldName(1, true).c_str(), &id)) {
        arcUtil().ReportDbError();
        return -1;
    }
    return id;
}

// Answers from the cache alone: a record outside the window gives false without being loaded, and
// so does a flagged cell.
bool CArcDoc::HasAttachedDocuments(int position) {
    const int p = position == -1 ? currentPosition_ : position;
    const int index = FindFieldIndex(11);
    const int row = p - cacheTop_;
    if (index < 0 || row < 0 || row >= cachedRows_ || CacheFlags(row, index)) return false;
    const VARIANT& v = CacheValue(row, index);
    return v.vt == VT_I4 && v.lVal > 0;
}

std::string CArcDoc::BuildSortClause() const {
    const std::string section = arcUtil().Format(3729, archiveId_.c_str());
    char value[101] = {};
    appGetProfileString(section.c_str(), arc_cache::text(4047).c_str(), "", value, sizeof value, 3);
    // Four pairs of field id and direction, the most important first. Entries missing from the
    // stored text keep these defaults, that is no field and ascending.
    int keys[8] = {-1, 1, -1, 1, -1, 1, -1, 1};
    std::sscanf(value, "%d,%d,%d,%d,%d,%d,%d,%d", &keys[0], &keys[1], &keys[2], &keys[3], &keys[4], &keys[5],
                &keys[6], &keys[7]);
    const auto valid = [](int id) { return id >= 1 && id <= 228; };
    // The first key falls back to field 1, so there is always an order. "11,0,5,1" sorts by field
    // 11 descending, then by field 5; only a direction of 0 adds "desc".
    std::string clause = "order by [" + GetFieldName(valid(keys[0]) ? keys[0] : 1, true) + "]";
    if (valid(keys[0]) && keys[1] == 0) clause += " desc";
    for (int k = 1; k < 4; ++k) {
        if (!valid(keys[2 * k])) continue;
        clause += ", [" + GetFieldName(keys[2 * k], true) + "]";
        if (keys[2 * k + 1] == 0) clause += " desc";
    }
    return clause;
}

// Opens all records again and drops the filter, so that findClause is searched in the whole table.
// Without a match, or without a clause, the first record becomes current.
bool CArcDoc::Requery(const char* findClause, bool ensureOnly) {
    filter_.clear();
    if (images_) dbCloseRecordset(images_);
    images_ = 0;
    if (!OpenImages("select * from [" + arc_cache::text(3500) + "] " + sortClause_ + ";", &images_)) return false;
    if (dbGetRecordCount(images_, &recordCount_)) {
        arcUtil().ReportDbError();
        return false;
    }
    currentPosition_ = 0;
    if (findClause && recordCount_ > 0) {
        int found = 0;
        if (dbFindFirst(images_, findClause, &found)) {
            arcUtil().ReportDbError();
            return false;
        }
        if (found) dbGetPosition(images_, &currentPosition_);
    }
    RefreshThumbnailTables();
    // With ensureOnly, rows already cached around the position are kept and not read again;
    // otherwise the window is loaded anew.
    if (ensureOnly) CacheEnsureRecord(currentPosition_);
    else CacheLoadWindow(currentPosition_, currentPosition_, false);
    UpdateAllViews(nullptr, 1);  // the views follow the current record
    return true;
}

// Keeps the same record current by its id, because its position can change when records were
// added, removed or sorted differently. If it is gone, the first record becomes current. The views
// are not told here.
int CArcDoc::RequeryKeepCurrent() {
    int id = -1;
    if (dbMoveTo(images_, currentPosition_) == 0) dbGetField(images_, GetFieldName(1, true).c_str(), &id);
    int result = dbRequery(images_);
    int found = 0;
    if (!result) {
        const std::string criteria = "[" + GetFieldName(1, true) + "] = " + std::to_string(id);
        const int r = dbFindFirst(images_, criteria.c_str(), &found);
        // 3021 is the engine's "no current record", as an empty recordset gives it; it counts as
        // not found and is not reported.
        if (r && r != 3021) arcUtil().ReportDbError();
        result = dbGetRecordCount(images_, &recordCount_);
    }
    currentPosition_ = 0;
    if (found) dbGetPosition(images_, &currentPosition_);
    RefreshThumbnailTables();
    const bool loaded = CacheLoadWindow(currentPosition_, currentPosition_, false);
    return result == 0 && loaded ? 0 : -1;
}

// Opens the new recordset beside the one in use, so a failure leaves the displayed records
// untouched. On success the caller owns *fresh and passes it to UseImages or closes it; on failure
// it is 0. The clause must have passed isSingleCriterion.
int CArcDoc::OpenFilteredImages(const std::string& where, HDBRECORDSET* fresh, int* count) {
    std::string sql = "select * from [" + arc_cache::text(3500) + "]";
    if (!where.empty()) sql += " where (" + where + ")";
    sql += " " + sortClause_ + ";";
    *fresh = 0;
    if (dbOpenRecordset(fresh, database_, sql.c_str(), 2, 640)) {
        *fresh = 0;
        arcUtil().ReportDbError();
        return -1400;
    }
    if (dbGetRecordCount(*fresh, count)) {
        arcUtil().ReportDbError();
        dbCloseRecordset(*fresh);
        *fresh = 0;
        return -1;
    }
    return 0;
}

// Takes over fresh in every case, even when closing the old recordset fails, so the caller must
// not close it afterwards. The first record becomes current.
int CArcDoc::UseImages(HDBRECORDSET fresh, int count) {
    if (images_ && dbCloseRecordset(images_)) {
        arcUtil().ReportDbError();
        images_ = fresh;
        return -1;
    }
    images_ = fresh;
    recordCount_ = count;
    currentPosition_ = 0;
    if (count > 0 && dbMoveFirst(images_)) return -1;
    RefreshThumbnailTables();
    CacheLoadWindow(0, kCacheStep, false);
    UpdateAllViews(nullptr, 1);
    return 0;
}

// Returns 0, or -1400 for a clause that is refused or cannot be opened, or -1401 when nothing
// matches. In these failures the old filter and records stay. An empty clause shows all records
// again.
int CArcDoc::ApplyFilter(const std::string& where) {
    if (!arc_cache::isSingleCriterion(where)) {
        arcMessageBox(3943, nullptr, MB_ICONINFORMATION, IDOK);
        return -1400;
    }
    HDBRECORDSET fresh = 0;
    int count = 0;
    if (const int failed = OpenFilteredImages(where, &fresh, &count)) return failed;
    if (count == 0) {
        arcMessageBox(3942, nullptr, MB_ICONINFORMATION, IDOK);
        dbCloseRecordset(fresh);
        return -1401;
    }
    filter_ = where;
    return UseImages(fresh, count);
}

int CArcDoc::ApplySortOrder(const std::string& clause) {
    const std::string previous = sortClause_;
    // Set before the recordset is opened, since OpenFilteredImages builds its statement from the
    // member; a failure puts the old order back. The filter stays in force.
    sortClause_ = clause;
    HDBRECORDSET fresh = 0;
    int count = 0;
    if (const int failed = OpenFilteredImages(filter_, &fresh, &count)) {
        sortClause_ = previous;
        return failed;
    }
    return UseImages(fresh, count);
}

std::string CArcDoc::StatusText(int pane) const {
    switch (pane) {
        // Positions count from 0 but are shown from 1; an empty archive shows 0 instead of a first
        // record that does not exist.
        case 4145: return arcUtil().Format(4100, recordCount_ < 1 ? 0 : currentPosition_ + 1, recordCount_);
        case 4147: return arcUtil().GetString(readOnly_ ? 4102 : 4103);
        case 4148: return arcUtil().Format(4104, filter_.c_str());
        default: return "";
    }
}

// Returns 1 when the record was found and made current, -1404 when none matches, and 0 for a
// refused clause or an engine error. Only success is 1, so callers must not test for non-zero.
int CArcDoc::GotoRecord(const std::string& where) {
    if (!arc_cache::isSingleCriterion(where)) return 0;
    int found = 0;
    const int result = dbFindFirst(images_, ("(" + where + ")").c_str(), &found);
    if (result == 3021 || (result == 0 && !found)) return -1404;
    if (result) {
        arcUtil().ReportDbError();
        return 0;
    }
    int position = 0;
    dbGetPosition(images_, &position);
    // The record enters the cache before it becomes current, so that whatever reads the current
    // row during the selection and the view update finds it there.
    CacheEnsureRecord(position);
    currentPosition_ = position;
    SelectRecords(position, true, true);
    ShowCurrentRecord();
    return 1;
}

void CArcDoc::ShowCurrentRecord() {
    UpdateAllViews(nullptr, 6);
    // The cast gives null when the document's frame is missing or of another class; then only the
    // views are updated.
    if (auto* frame = dynamic_cast<CArcMainMDI*>(CArcUtil::GetDocFrame(this))) frame->ShowCurrentRecord();
}
