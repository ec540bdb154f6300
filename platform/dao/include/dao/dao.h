#pragma once
// The database engine's object model (engine, workspaces, databases, table
// definitions, fields, indexes, recordsets, users, groups, containers and
// documents) over SQLite 3 database files.
//
// Errors are thrown as CdbException with the engine's error numbers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dao/column_view.h"
#include "dao/constants.h"
#include "dao/errors.h"
#include "dao/recent_names.h"
#include "dao/value.h"
#include "dao/walk_state.h"

namespace dao {

struct WorkspaceState;
class Workgroup;
struct DatabaseCore;
class RecordSource;

}  // namespace dao

// A field of a table definition or recordset.
struct CdbField {
    std::string Name;
    int Type = dao::dbText;
    int Size = 0;          // Text: maximum characters; 0 lets the engine choose
    long Attributes = 0;   // dbAutoIncrField
    bool AllowZeroLength = false;
};

// An index on one or more fields of a table.
struct CdbIndex {
    std::string Name;
    std::vector<std::string> Fields;
    bool Primary = false;
};

// A table definition: fields collected before it is appended; for a linked
// table the connect text (";DATABASE=path[;PWD=…]") and the source table.
struct CdbTableDef {
    std::string Name;
    std::string Connect;
    std::string SourceTableName;
    std::vector<CdbField> Fields;
};

class CdbRecordset;
class CdbDatabase;
class CdbWorkspace;

class CdbDBEngine {
public:
    CdbDBEngine(int type, bool privateEngine);
    // The workgroup (system) database. A name without a folder lives in the
    // configuration folder; a missing file is created holding the default
    // account "admin" with an empty password and the groups "Admins" and
    // "Users".
    void SetSystemDB(const std::string& path);
    void Start();
    std::unique_ptr<CdbWorkspace> CreateWorkspace(const std::string& name, const std::string& user,
                                                  const std::string& password);
    // Checks the integrity of a database file and compacts it.
    void RepairDatabase(const std::string& path);
    bool IsPrivate() const { return private_; }

private:
    bool private_;
    bool started_ = false;
    std::string systemDb_;
    // The workgroup stays open while the engine is started: each workspace
    // reads its account there without opening the file again.
    std::shared_ptr<dao::Workgroup> workgroup_;
};

class CdbWorkspace {
public:
    ~CdbWorkspace();
    const std::string& Name() const { return name_; }
    const std::string& UserName() const;
    void Close();

    std::unique_ptr<CdbDatabase> CreateDatabase(const std::string& path, const std::string& locale, int options);
    std::unique_ptr<CdbDatabase> OpenDatabase(const std::string& path, bool exclusive, bool readOnly,
                                              const std::string& connect);

    // One transaction over every database open in the workspace.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // Accounts of the workgroup.
    void CreateUser(const std::string& name, const std::string& pid, const std::string& password);
    void DeleteUser(const std::string& name);
    void CreateGroup(const std::string& name, const std::string& pid);
    void DeleteGroup(const std::string& name);
    void AppendMember(const std::string& group, const std::string& user);
    void RemoveMember(const std::string& group, const std::string& user);
    std::vector<std::string> Users() const;
    std::vector<std::string> Groups() const;
    std::vector<std::string> GroupMembers(const std::string& group) const;
    void NewUserPassword(const std::string& user, const std::string& oldPassword, const std::string& newPassword);

private:
    friend class CdbDBEngine;
    CdbWorkspace(std::string name, std::shared_ptr<dao::WorkspaceState> state);
    void requireAdmin() const;
    std::string name_;
    std::shared_ptr<dao::WorkspaceState> state_;
};

class CdbDatabase {
public:
    ~CdbDatabase();
    const std::string& Name() const;
    void Close();

    // Action statements and make-table queries in Jet SQL.
    void Execute(const std::string& sql);
    // A table name, or a Jet SELECT statement.
    std::unique_ptr<CdbRecordset> OpenRecordset(const std::string& source, int type, int options);

    // Table definitions.
    CdbTableDef TableDef(const std::string& name) const;  // 3265 when missing
    // A table's connect text alone, without reading its fields; 3265 when missing.
    std::string TableConnect(const std::string& name) const;
    std::vector<std::string> TableNames() const;
    void AppendTableDef(const CdbTableDef& def);
    void DeleteTableDef(const std::string& name);
    void RenameTableDef(const std::string& oldName, const std::string& newName);
    void AppendField(const std::string& table, const CdbField& field);
    void DeleteField(const std::string& table, const std::string& field);
    void RenameField(const std::string& table, const std::string& oldName, const std::string& newName);
    void AppendIndex(const std::string& table, const CdbIndex& index);
    CdbIndex Index(const std::string& table, const std::string& name) const;  // 3265 when missing
    void DeleteIndex(const std::string& table, const std::string& name);
    // Points a linked table at a new connect text; RefreshLink re-attaches it.
    void SetConnect(const std::string& table, const std::string& connect);
    void RefreshLink(const std::string& table);

    // Needs an exclusive open; an empty new password removes the password.
    void NewPassword(const std::string& oldPassword, const std::string& newPassword);

    // Containers ("Databases", "Tables", "Relationships") and their
    // documents; permissions of an account on either.
    std::vector<std::string> Containers() const;
    std::vector<std::string> Documents(const std::string& container) const;
    void SetPermissions(const std::string& container, const std::string& document, const std::string& account,
                        int32_t permissions);
    int32_t GetPermissions(const std::string& container, const std::string& document, const std::string& account,
                           bool includeGroups) const;

private:
    friend class CdbWorkspace;
    explicit CdbDatabase(std::shared_ptr<dao::DatabaseCore> core);
    std::shared_ptr<dao::DatabaseCore> core_;
};

class CdbRecordset {
public:
    ~CdbRecordset();
    void Close();
    int Type() const;

    // Editing. AddNew fills an auto-increment field at once, so its value
    // can be read before Update.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int GetEditMode() const;
    void Requery();

    // Navigation.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    // The same when the next record needs no more than is at hand (see
    // dao::WalkState): false, without a move, when more is needed (MoveNext
    // then moves).
    bool MoveNextAtHand() { return walk_->moveNextAtHand(); }
    void MovePrevious();
    void Move(long rows);
    long GetAbsolutePosition() const;  // -1 without a current record
    bool IsEOF() const;
    // The same when the answer needs no more than is at hand (see
    // dao::WalkState): nothing when more is needed (IsEOF then answers).
    std::optional<bool> IsEOFAtHand() const { return walk_->endAtHand(); }
    bool IsBOF() const;
    long GetRecordCount() const;
    int64_t GetBookmark() const;
    void SetBookmark(int64_t bookmark);

    // Finds with Jet criteria; false when no record matched (the current
    // record then stays).
    bool FindFirst(const std::string& criteria);
    bool FindLast(const std::string& criteria);
    bool FindNext(const std::string& criteria);
    bool FindPrevious(const std::string& criteria);

    // Table-type recordsets: the current index and Seek on it with one key
    // ("=", ">=", ">", "<=", "<").
    void SetIndex(const std::string& name);
    bool Seek(const std::string& comparison, const dao::Value& key);

    // Fields of the current record (or of the record being added or edited).
    const std::vector<CdbField>& Fields() const;
    const CdbField& Field(const std::string& name) const;  // 3265 when missing
    dao::Value GetField(const std::string& name);
    // The same for a name text that callers pass row after row (found
    // again quickly by where it lies).
    dao::Value GetField(const char* name);
    void SetField(const std::string& name, const dao::Value& value);
    // The same by the field's index in Fields(), for callers that read or
    // set several fields in one go.
    size_t FieldIndex(std::string_view name) const;  // 3265 when missing
    // The same for a name text that callers pass row after row: the name
    // expected next is answered in line, without looking at the recordset
    // (what reads or sets the field checks that the recordset is open).
    size_t FieldIndex(const char* name) const {
        const size_t index = ExpectedFieldIndex(name);
        return index != dao::RecentNames::kUnknown ? index : FieldIndexOfText(name);
    }
    // The index of the name when it is the one expected next, which runs
    // nothing else; else dao::RecentNames::kUnknown (FieldIndex finds it).
    size_t ExpectedFieldIndex(const char* name) const { return recentNames_.expected(name); }
    // The values of the current record (or of the record being added or
    // edited), by field index, read where they lie: kept values, or the
    // columns of the statement that stands on the record or the row it
    // captured. Valid until the recordset is next used (a look-up of a
    // field's index aside).
    class RecordValues {
        // A field that the statement leaves out, or a value of its row that
        // is converted, read by the recordset.
        dao::ValueView uncarried(size_t index) const;
        template <class Take>
        decltype(auto) takeUncarried(size_t index, Take& take) const {
            dao::beforeComputing(take);
            return dao::takeValue(uncarried(index), take);
        }

    public:
        // Gives the value at the index to `take` (see dao::takeColumn); a
        // value of the statement's row as it lies, when its storage class is
        // the one of the field's type; anything else after beforeComputing().
        template <class Take>
        [[gnu::always_inline]] decltype(auto) take(size_t index, Take&& take) const {
            if (capturedRow_) {
                if (const int column = columns_[index])
                    return dao::takeCaptured(*captured_, capturedRow_[column - 1], fields_[index].Type, take,
                                             [&]() -> decltype(auto) { return takeUncarried(index, take); });
                return takeUncarried(index, take);
            }
            if (statement_) {
                if (const int column = columns_[index])
                    return dao::takeColumn(statement_, column, fields_[index].Type, take);
                return takeUncarried(index, take);
            }
            dao::beforeComputing(take);
            return dao::takeValue(dao::ValueView::of(values_[index]), take);
        }
        dao::ValueView operator[](size_t index) const { return take(index, dao::ViewOf{}); }
        // The definition of the field at the index, as Fields() gives it.
        const CdbField& field(size_t index) const { return fields_[index]; }

    private:
        friend class dao::RecordSource;
        const dao::Value* values_ = nullptr;
        // Else, of a row of a query, the column of each field in its row (0:
        // not there, read by the recordset); with the statement that stands
        // on it, or with the row it captured, whose columns count from its
        // first value on.
        const int* columns_ = nullptr;
        sqlite3_stmt* statement_ = nullptr;
        const dao::CapturedRows* captured_ = nullptr;
        const dao::CapturedValue* capturedRow_ = nullptr;
        dao::RecordSource* source_ = nullptr;
        const CdbField* fields_ = nullptr;
    };
    RecordValues CurrentRecord();
    // The same when the current record is a row of the key query that reads
    // the table's own columns without a condition, an order or a computed
    // column, the query captured it or captures it with the next rows, and
    // nothing else is to be done first (an edit, other key sets to be read
    // to their end, the fields carried to be looked at before the query
    // reads on): that runs nothing that computes with floating-point
    // numbers. Nothing otherwise.
    std::optional<RecordValues> WalkingRecord();
    // One field of the current record by name, as CurrentRecord() gives it
    // (3265 when the name is missing).
    dao::ValueView CurrentValue(const char* name);
    void SetFieldValue(size_t index, dao::Value value);

private:
    friend class CdbDatabase;
    explicit CdbRecordset(std::unique_ptr<dao::RecordSource> source);
    // Any other name text: one passed before, or one looked up by its text
    // and remembered.
    size_t FieldIndexOfText(const char* name) const;
    std::unique_ptr<dao::RecordSource> source_;
    dao::WalkState* walk_;  // the source's
    mutable dao::RecentNames recentNames_;
};
