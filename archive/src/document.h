#pragma once
// The document of one open archive: its database, recordsets, field table,
// thumbnail databases, record cache, paths, settings and volumes.
#include <afx/document.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dao/variant.h"
#include "fields.h"
#include "paths.h"
#include "search_state.h"
#include "selection.h"
#include "settings.h"
#include "volumes.h"
#include "zyldb.h"

constexpr int kCacheRows = 144;
constexpr int kCacheStep = 72;
constexpr int kThumbsPerDatabase = 5000;

class CArcDoc : public CDocument {
    DECLARE_DYNCREATE(CArcDoc)
public:
    CArcDoc();
    ~CArcDoc() override;

    BOOL OnOpenDocument(LPCSTR path) override;
    void OnCloseDocument() override;

    bool Open(const std::string& path);
    void Close();

    // ---- database -------------------------------------------------------------
    HDBWORKSPACE Workspace() const { return workspace_; }
    HDBDATABASE Database() const { return database_; }
    HDBRECORDSET Images() const { return images_; }
    HDBRECORDSET Sys() const { return sys_; }
    const std::string& ArchiveId() const { return archiveId_; }
    int ThumbnailDatabaseCount() const { return thumbDbCount_; }
    bool IsExclusive() const { return exclusive_; }
    bool IsReadOnly() const { return readOnly_; }
    // Whether the field table holds a user field, and whether a mandatory
    // user field has no default value (records without the record dialog
    // would leave it empty).
    bool HasUserField() const;
    bool HasEmptyRequiredField() const;
    bool IsClosed() const { return closed_; }
    // Whether any record carries the id of the archive it came from (asked
    // of the database once, when first wanted).
    bool RecordsCarryArchiveId() const;
    void SetReadOnly(bool on) { readOnly_ = on; }
    // Whether new records start without remembered input: the user's
    // profile value "IgnoreRecentInputOnFirstInsert" when the archive was
    // opened, until an insertion is confirmed in the record-entry dialog.
    bool IgnoresRecentInput() const { return ignoreRecentInput_ != 0; }
    void NoteConfirmedInsertion() { ignoreRecentInput_ = 0; }
    const std::string& Password() const { return password_; }
    void SetPassword(const std::string& password) { password_ = password; }
    // Closes the images recordset (while the record database is changed)
    // and opens it again with the filter and sort order, on the record of
    // findId when it is still there.
    void CloseImages();
    bool ReopenImages(long findId);
    const CArcPaths& Paths() const { return paths_; }
    CArcDbSettings& Settings() { return settings_; }
    CArcVolumes& Volumes() { return volumes_; }
    CArcSelection& Selection() { return selection_; }
    // The rows of the search dialog, kept while the archive is open.
    CArcSearchState& SearchState() { return searchState_; }
    // Recordsets opened by table name (each at most once per archive),
    // closed with the archive.
    std::map<std::string, HDBRECORDSET>& NamedRecordsets() { return namedRecordsets_; }
    // The selection operation on a position, as the views ask for it.
    void SelectRecords(int position, bool replace, bool toggle);

    bool OpenThumbnailTable(int n);
    HDBRECORDSET ThumbnailRecordset(int n) const;
    bool CreateThumbnailDatabase(int n);
    bool RefreshThumbnailTables();
    bool RelinkTables(bool force);
    bool LoadFieldTable();

    // ---- field table and views ------------------------------------------------
    std::vector<ARC_FIELD>& FieldTable() { return fields_; }
    const std::vector<ARC_FIELD>& FieldTable() const { return fields_; }
    // The column of a field id: from the field table, or the default name of
    // a system field; "" for none.
    std::string GetFieldName(int id, bool fromTable) const;
    int FindFieldIndex(int id) const;
    const std::vector<int>& ViewMap(int view) const { return viewMaps_[view]; }
    void SetViewMap(int view, const std::vector<int>& order) { viewMaps_[view] = order; }
    bool LoadViewFieldSettings();
    void SaveViewFieldSettings();
    void BuildViewFieldMaps();
    bool LoadViewArrangement();

    // ---- schema upgrade ----------------------------------------------------------
    int UpgradeSchema();
    std::string ReadVersion();

    // ---- record cache -------------------------------------------------------------
    int RecordCount() const { return recordCount_; }
    int CurrentPosition() const { return currentPosition_; }
    void SetCurrentPosition(int position) { currentPosition_ = position; }
    int CacheTop() const { return cacheTop_; }
    int CachedRows() const { return cachedRows_; }
    const VARIANT& CacheValue(int row, int field) const;
    uint8_t CacheFlags(int row, int field) const;
    HGLOBAL CacheThumbnail(int row) const { return thumbnails_[row]; }
    bool CacheAllocate();
    bool CacheLoadWindow(int first, int last, bool noCentre);
    bool CacheScrollForward();
    bool CacheScrollBackward();
    bool CacheEnsureRecord(int position);
    bool CacheReadRow(int row);
    bool CacheLoadThumbnails();
    void CacheFree();
    int GetCurrentRecordId(int source);
    bool HasAttachedDocuments(int position);
    std::string BuildSortClause() const;
    const std::string& Filter() const { return filter_; }
    // The key of the stored query last stored or loaded.
    const std::string& StoredQueryKey() const { return storedQueryKey_; }
    void SetStoredQueryKey(const std::string& key) { storedQueryKey_ = key; }
    const std::string& SortClause() const { return sortClause_; }
    // The order of the images recordset from its next query on (empty, or
    // a clause beginning "order by ").
    void SetSortClause(const std::string& clause) { sortClause_ = clause; }
    bool Requery(const char* findClause, bool ensureOnly);
    int RequeryKeepCurrent();
    int ApplyFilter(const std::string& where);
    // Queries the records again in a new order (empty, or a clause
    // beginning "order by ") under the filter in force: 0, or the error of
    // ApplyFilter, after which the old records and order stay.
    int ApplySortOrder(const std::string& clause);
    // The filter condition of the last attempt of command 3459 that failed
    // (empty after one that worked): where the user starts next time.
    const std::string& FailedFilter() const { return failedFilter_; }
    void SetFailedFilter(const std::string& condition) { failedFilter_ = condition; }
    // The statement the SQL dialog shows when it opens next.
    const std::string& LastSqlStatement() const { return lastSqlStatement_; }
    void SetLastSqlStatement(const std::string& statement) { lastSqlStatement_ = statement; }
    std::string StatusText(int pane) const;
    // Makes the first record matching one condition the only selected and
    // current record and shows it: 1, -1404 none matches, 0 a bad
    // condition or a database error.
    int GotoRecord(const std::string& where);
    // Redraws the views and brings the shown one to the current record.
    void ShowCurrentRecord();

    // ---- inserting images ------------------------------------------------------
    // Inserts an image buffer as a new record named name (made from the
    // archive's name format when empty) and makes it current: directly when
    // direct (a macro gave the values); otherwise only when a handler of
    // host hook 14062 takes the insertion (see archive/insertion.h). 0 with
    // the id in newRecordId, 2 when a handler refused the new record again,
    // -1 when nothing was inserted.
    int InsertImage(WORD imageBuffer, const std::string& name, bool direct, int* newRecordId);

    // ---- commands of the archive's window -------------------------------------
    // Command 3458 from any view: the form view of the archive's window loads
    // the selected records' images.
    afx_msg void OnLoadSelectedImages();
    // Command 3509: the current record's image becomes the image manager's
    // current image, or the one a macro names.
    afx_msg void OnReplaceImage();
    afx_msg void OnUpdateReplaceImage(CCmdUI* cmdUI);
    // Command 3455 from any view: the edit dialog for the current record
    // (enabled while there is one).
    afx_msg void OnEditRecord();
    afx_msg void OnUpdateEditRecord(CCmdUI* command);
    // Command 3472: the sort order dialog; 3500: the SQL statement dialog,
    // enabled only where a statement may run.
    afx_msg void OnSortOrder();
    afx_msg void OnSqlStatement();
    afx_msg void OnUpdateSqlStatement(CCmdUI* command);
    // Command 3478: the selected records' images and attached documents
    // opened (enabled while records are selected).
    afx_msg void OnLoadRecordImages();
    afx_msg void OnUpdateLoadRecordImages(CCmdUI* command);
    DECLARE_MESSAGE_MAP()
public:

    // ---- module-wide values handed to the next open ---------------------------
    static void SetPendingPassword(const char* password);
    static const char* PendingPassword();
    static void SetExclusiveRequest(bool on);
    static void SetJustCreated(bool on);
    static void SetCheckDone(bool on);

private:
    // The column name of a field of the table; its text stays put while the
    // table is loaded, so the engine recognises it row after row.
    const char* FieldColumnName(int id) const;
    bool OpenImages(const std::string& sql, HDBRECORDSET* recordset);
    // The records under a condition in the current order as a new recordset
    // (with its count), and that recordset made the document's: 0 or the
    // codes of ApplyFilter.
    int OpenFilteredImages(const std::string& where, HDBRECORDSET* fresh, int* count);
    int UseImages(HDBRECORDSET fresh, int count);
    bool OpenThumbnailWithRetries(int n);
    // Reads up to rows records from the recordset's position into the rows
    // after the cached ones.
    bool CacheReadForward(int rows);
    void FreeThumbnail(int row);
    void ClearRowCells(int row);
    // Moves count rows from row `from` on to row `to` on, with their cells,
    // flags and thumbnails; the rows left behind are empty.
    void MoveRows(int from, int to, int count);
    bool ReadThumbnailOf(int32_t id, HGLOBAL* dib);
    bool EnsurePrimaryKey();
    bool ReadOnlyCopy(const std::string& path, bool quiet, std::string* copyDirectory);
    void RemoveReadOnlyCopy();

    // Upgrade steps.
    bool HasFlagsColumn();
    int AddFlagsColumn();
    int MergeSysRows();
    bool FlagBit0Set();
    int SetFlagBit0();
    int UpgradeUserFieldAttributes();
    int WidenTextFields(HDBDATABASE recordDb);
    int WidenColumn(HDBDATABASE recordDb, const std::string& name);
    int AddMissingColumn();
    int SetVersion();
    int AddSystemField(HDBDATABASE recordDb, HDBRECORDSET fieldsRs, int id, const std::string& name, int type,
                       int size, int attributes);
    int SysRowCount();

    HDBWORKSPACE workspace_ = 0;
    HDBDATABASE database_ = 0;
    HDBRECORDSET images_ = 0, sys_ = 0, names_ = 0;
    std::vector<HDBRECORDSET> thumbs_;
    std::map<std::string, HDBRECORDSET> namedRecordsets_;
    bool exclusive_ = false, readOnly_ = false, closed_ = false;
    mutable int carryArchiveId_ = -1;  // -1 until asked
    int ignoreRecentInput_ = 0;
    std::string archiveId_;
    int thumbDbCount_ = 0;
    std::string password_;
    std::string filter_, sortClause_, failedFilter_, lastSqlStatement_;
    std::string storedQueryKey_;
    CArcPaths paths_;
    CArcDbSettings settings_;
    CArcVolumes volumes_;
    std::vector<ARC_FIELD> fields_;
    std::vector<int> viewMaps_[kViewCount];

    int recordCount_ = 0, currentPosition_ = 0, cacheTop_ = 0, cachedRows_ = 0;
    std::vector<VARIANT> values_;
    std::vector<uint8_t> cellFlags_;
    // The names of the fields a cache row reads, kept so that reading a row
    // allocates nothing.
    std::vector<LPCSTR> rowFieldNames_;
    HGLOBAL thumbnails_[kCacheRows] = {};
    CArcSelection selection_;
    CArcSearchState searchState_;
};

// Copies an archive that this process cannot write into a private temporary
// folder (with quiet only its database file, else its record and thumbnail
// databases too); readOnly tells whether it could not be written and
// copyDirectory receives the copy's folder (empty without a copy). False
// after a failed copy, which was reported.
bool arcReadOnlyCopy(const std::string& path, bool quiet, bool* readOnly, std::string* copyDirectory);
// Reads the stored standard arrangement (table 3507) into the view bits of
// fields and the six orders; false after a reported failure.
bool arcReadViewArrangement(HDBDATABASE database, std::vector<ARC_FIELD>& fields, std::vector<int> (&orders)[kViewCount]);
// Fills every empty order from the view bits (the record bar with the first
// seven), puts the record name into the entry view and adds the entry view's
// missing user fields.
void arcCompleteViewOrders(std::vector<ARC_FIELD>& fields, std::vector<int> (&orders)[kViewCount]);
// Marks the user fields of a database's field table that the attribute
// upgrade marks; 0 or the engine's error.
int arcUpgradeUserFieldAttributes(HDBDATABASE database);
