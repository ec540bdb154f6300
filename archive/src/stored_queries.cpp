/*
 * Runs the dialog that stores, loads and deletes filter conditions or search settings in a table
 * of the archive. KindRows opens the rows of one kind and steps to the row of a key; the button
 * handlers then read, write or delete that current row. What is stored comes from the caller's
 * callbacks in access_, and a loaded entry goes back through them. The combo box and descriptions_
 * run in parallel by index, so they have to be changed together. Table and column names are texts
 * fetched by id.
 */
#include "stored_queries.h"

#include <strings.h>

#include <cctype>

#include "document.h"
#include "texts.h"
#include "util.h"
#include "zyldb.h"

IMPLEMENT_DYNAMIC(CArcDlgStoredQueries, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgStoredQueries, CDialog)
ON_CBN_SELCHANGE(4150, &CArcDlgStoredQueries::OnKeyChange)
ON_CBN_EDITCHANGE(4150, &CArcDlgStoredQueries::OnKeyEdit)
ON_CONTROL(CBN_DBLCLK, 4150, &CArcDlgStoredQueries::OnLoad)
ON_BN_CLICKED(4152, &CArcDlgStoredQueries::OnStore)
ON_BN_CLICKED(4153, &CArcDlgStoredQueries::OnLoad)
ON_BN_CLICKED(4154, &CArcDlgStoredQueries::OnDelete)
ON_BN_CLICKED(9, &CArcDlgStoredQueries::OnHelp)
END_MESSAGE_MAP()

namespace arc_stored_queries {

constexpr int kKey = 4150, kDescription = 4151;
constexpr UINT kMissing = 3900, kAskReplace = 3901, kNotDeleted = 3902, kAskDelete = 3903;

std::string text(UINT id) { return arcUtil().GetString(id); }

// A text column of the current row, cut to limit bytes; "" for no value.
bool readText(HDBRECORDSET rs, UINT column, size_t limit, std::string* out) {
    VARIANT value;
    VariantInit(&value);
    // A failed read leaves *out as it was; callers either report the failure or go on with the
    // empty string they passed.
    if (dbGetFieldVariant(rs, text(column).c_str(), &value)) return false;
    *out = value.vt == VT_BSTR && value.bstrVal ? std::string(value.bstrVal).substr(0, limit) : std::string();
    VariantClear(&value);
    return true;
}

// The rows of one kind of the stored-query table; Find makes the row of a
// key current. Keys are compared here, never pasted into SQL, and without
// regard to letter case, as the engine compares texts.
class KindRows {
public:
    // The handlers return early in many places; closing here frees the recordset on each of those
    // paths.
    ~KindRows() {
        if (rs_) dbCloseRecordset(rs_);
    }
    bool Open(CArcDoc* doc, int kind, const char* columns) {
        // The kind is the sole value put into the SQL text, and it is a number.
        const std::string sql = std::string("select ") + columns + " from [" + text(3505) + "] where [" +
                                text(3662) + "] = " + std::to_string(kind) + ";";
        if (dbOpenRecordset(&rs_, doc->Database(), sql.c_str(), 2, 640) == 0) return true;
        // Reset so that the destructor does not close a handle that was never opened.
        rs_ = 0;
        return false;
    }
    // Walks the rows: calls visit(key) on each; stops when it answers true.
    template <class Visit>
    bool Walk(Visit&& visit, bool* stopped) {
        *stopped = false;
        int count = 0;
        if (dbGetRecordCount(rs_, &count)) return false;
        // An empty set is a successful walk without a stop, and it ends before dbMoveFirst is
        // asked for a row.
        if (count == 0) return true;
        if (dbMoveFirst(rs_)) return false;
        for (;;) {
            int eof = 0;
            if (dbGetEOF(rs_, &eof)) return false;
            if (eof) return true;
            std::string key;
            if (!readText(rs_, 3660, kStoredQueryKeyLength, &key)) return false;
            // Stopping before dbMoveNext leaves the matching row current. Find depends on this,
            // since the callers edit, read or delete the current row.
            if (visit(key)) {
                *stopped = true;
                return true;
            }
            if (dbMoveNext(rs_)) return false;
        }
    }
    bool Find(const std::string& key, bool* found) {
        // With this comparison a row stored as "Ab1" is found for the typed key "AB1".
        return Walk([&key](const std::string& stored) { return strcasecmp(stored.c_str(), key.c_str()) == 0; },
                    found);
    }
    // Opens the rows of the kind on the row of key when there is one;
    // false after reporting a database failure.
    bool OpenOnKey(CArcDoc* doc, int kind, const std::string& key, bool* found) {
        // All columns are selected here because the callers go on to read or write the description
        // and the stored content of the row.
        if (Open(doc, kind, "*") && Find(key, found)) return true;
        arcUtil().ReportDbError();
        return false;
    }
    // The same, false also (with message 3900) when no row has the key.
    bool OpenOnStoredKey(CArcDoc* doc, int kind, const std::string& key) {
        bool found = false;
        // A database failure has been reported by OpenOnKey at this point, so message 3900 is kept
        // for a key that is really absent.
        if (!OpenOnKey(doc, kind, key, &found)) return false;
        if (!found) arcMessageBox(kMissing, nullptr, MB_ICONSTOP, IDOK);
        return found;
    }
    HDBRECORDSET Handle() const { return rs_; }

private:
    HDBRECORDSET rs_ = 0;
};

std::string upperCase(std::string key) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // letters above 0x7F would give with a signed char.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace arc_stored_queries

CArcDlgStoredQueries::CArcDlgStoredQueries(CArcDoc* doc, ArcStoredQueryAccess access, CWnd* parent)
    : CDialog(116u, parent), doc_(doc), access_(std::move(access)) {}

BOOL CArcDlgStoredQueries::OnInitDialog() {
    using namespace arc_stored_queries;
    CDialog::OnInitDialog();
    // The dialog works on the active document only; the 0 given here is the "could not start"
    // answer of arcRunStoredQueries.
    if (!doc_ || doc_ != CArcUtil::GetValidActiveDoc()) {
        EndDialog(0);
        return TRUE;
    }
    ::SendDlgItemMessage(m_hWnd, kKey, CB_LIMITTEXT, kStoredQueryKeyLength, 0);
    ::SendDlgItemMessage(m_hWnd, kDescription, EM_LIMITTEXT, kStoredQueryDescriptionLength, 0);
    KindRows rows;
    const std::string columns = "[" + text(3660) + "], [" + text(3661) + "]";
    bool stopped = false;
    // Two columns are enough to fill the list, so conditions and settings blocks are not fetched
    // until an entry is loaded.
    const bool read = rows.Open(doc_, access_.kind, columns.c_str()) &&
                      rows.Walk(
                          [this, &rows](const std::string& key) {
                              std::string description;
                              readText(rows.Handle(), 3661, kStoredQueryDescriptionLength, &description);
                              ::SendDlgItemMessage(m_hWnd, kKey, CB_ADDSTRING, 0,
                                                   reinterpret_cast<LPARAM>(key.c_str()));
                              descriptions_.push_back(description);
                              // Answering false keeps the walk going through the last row, so
                              // stopped has no use here.
                              return false;
                          },
                          &stopped);
    if (!read) {
        arcUtil().ReportDbError();
        EndDialog(0);
        return TRUE;
    }
    // The key last loaded for this document is offered again; SelectKey selects nothing when it is
    // empty or no longer listed.
    SelectKey(doc_->StoredQueryKey());
    return TRUE;
}

std::string CArcDlgStoredQueries::TypedKey() const {
    // Room for the 10 characters the combo box accepts and the terminator.
    char typed[kStoredQueryKeyLength + 1] = {};
    ::GetDlgItemText(m_hWnd, arc_stored_queries::kKey, typed, sizeof typed);
    // Keys are handled in upper case from here on, so new rows are stored that way and the
    // comparison with the document's remembered key works.
    return arc_stored_queries::upperCase(typed);
}

void CArcDlgStoredQueries::SelectKey(const std::string& key) {
    using namespace arc_stored_queries;
    // The start index -1 searches the whole list. CB_ERR is passed on to CB_SETCURSEL on purpose,
    // where -1 removes the selection.
    const LRESULT index =
        key.empty() ? CB_ERR
                    : ::SendDlgItemMessage(m_hWnd, kKey, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(key.c_str()));
    ::SendDlgItemMessage(m_hWnd, kKey, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index != CB_ERR) SetDlgItemText(kDescription, descriptions_[static_cast<size_t>(index)].c_str());
}

void CArcDlgStoredQueries::OnKeyChange() {
    const LRESULT index = ::SendDlgItemMessage(m_hWnd, arc_stored_queries::kKey, CB_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<size_t>(index) < descriptions_.size())
        SetDlgItemText(arc_stored_queries::kDescription, descriptions_[static_cast<size_t>(index)].c_str());
}

// The description shown belonged to the key selected before. It is cleared as soon as another key
// is typed, so that it is not stored under the new one by mistake.
void CArcDlgStoredQueries::OnKeyEdit() { SetDlgItemText(arc_stored_queries::kDescription, ""); }

void CArcDlgStoredQueries::OnStore() {
    using namespace arc_stored_queries;
    const std::string key = TypedKey();
    if (key.empty()) return;
    std::vector<uint8_t> block;
    std::string condition;
    if (access_.kind == kStoredQuerySearch) {
        if (access_.searchBlock) block = access_.searchBlock();
        // A missing callback leaves the block empty, so it ends here too, as does a block of a
        // wrong size; nothing has been opened or asked yet.
        if (block.size() != kStoredSearchBlockSize) return;
    } else {
        if (access_.condition) condition = access_.condition().substr(0, kStoredConditionLength);
    }
    char description[kStoredQueryDescriptionLength + 1] = {};
    ::GetDlgItemText(m_hWnd, kDescription, description, sizeof description);
    KindRows rows;
    // found decides twice below: whether the user is asked about replacing, and whether the
    // current row is edited or a new one added.
    bool found = false;
    if (!rows.OpenOnKey(doc_, access_.kind, key, &found)) return;
    if (found && arcMessageBox(kAskReplace, nullptr, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES) return;
    const HDBRECORDSET rs = rows.Handle();
    // Holds a pointer into block and no copy, so block must stay unchanged until the row has been
    // written.
    DB_BINARY binary{static_cast<int32_t>(block.size()), block.data()};
    // The chain stops at the first failure. Edit or add has to come first and dbUpdateRec last,
    // since it writes the fields set between them. A search entry fills column 3664, a condition
    // column 3663.
    const bool written =
        (found ? dbEditRec(rs) : dbAddNewRec(rs)) == 0 && dbSetField(rs, text(3660).c_str(), key.c_str()) == 0 &&
        dbSetField(rs, text(3661).c_str(), description) == 0 &&
        dbSetField(rs, text(3662).c_str(), access_.kind) == 0 &&
        (access_.kind == kStoredQuerySearch ? dbSetField(rs, text(3664).c_str(), &binary)
                                            : dbSetField(rs, text(3663).c_str(), condition.c_str())) == 0 &&
        dbUpdateRec(rs) == 0;
    if (!written) {
        arcUtil().ReportDbError();
        // Drops the row that was begun, so that no half-filled entry is left pending on the
        // recordset.
        dbCancelUpdate(rs);
        return;
    }
    LRESULT index = ::SendDlgItemMessage(m_hWnd, kKey, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(key.c_str()));
    if (index == CB_ERR) {
        index = ::SendDlgItemMessage(m_hWnd, kKey, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.c_str()));
        // The description goes in at the index the combo box answered, which keeps both lists
        // parallel even if the box sorts its entries.
        descriptions_.insert(descriptions_.begin() + index, description);
    } else {
        descriptions_[static_cast<size_t>(index)] = description;
    }
    SelectKey(key);
}

void CArcDlgStoredQueries::OnLoad() {
    using namespace arc_stored_queries;
    const std::string key = TypedKey();
    if (key.empty()) return;
    KindRows rows;
    if (!rows.OpenOnStoredKey(doc_, access_.kind, key)) return;
    const HDBRECORDSET rs = rows.Handle();
    std::string description;
    // The description is read before anything is handed to the caller, so a failure here leaves
    // the caller's settings untouched.
    if (!readText(rs, 3661, kStoredQueryDescriptionLength, &description)) {
        arcUtil().ReportDbError();
        return;
    }
    if (access_.kind == kStoredQuerySearch) {
        int size = -1;
        // The size is asked first because the buffer is fixed at 1558 bytes and a block of another
        // length must not be read into it.
        if (dbGetCurrentFieldSize(rs, text(3664).c_str(), &size)) {
            arcUtil().ReportDbError();
            return;
        }
        // An empty block loads nothing; one of another size is no block of
        // these settings.
        if (size > 0) {
            if (static_cast<size_t>(size) != kStoredSearchBlockSize) return;
            std::vector<uint8_t> block(kStoredSearchBlockSize, 0);
            DB_BINARY binary{static_cast<int32_t>(block.size()), block.data()};
            if (dbGetField(rs, text(3664).c_str(), &binary)) {
                arcUtil().ReportDbError();
                return;
            }
            // A refused block keeps the dialog open, and the document's remembered key stays as it
            // was.
            if (!access_.setSearchBlock || !access_.setSearchBlock(block)) return;
        }
    } else {
        std::string condition;
        if (!readText(rs, 3663, kStoredConditionLength, &condition)) {
            arcUtil().ReportDbError();
            return;
        }
        if (access_.setCondition) access_.setCondition(condition);
    }
    SetDlgItemText(kDescription, description.c_str());
    SelectKey(key);
    // Remembered so that the next dialog for this document opens on the entry.
    doc_->SetStoredQueryKey(key);
    EndDialog(kStoredQueryLoaded);
}

void CArcDlgStoredQueries::OnDelete() {
    using namespace arc_stored_queries;
    const std::string key = TypedKey();
    if (key.empty()) return;
    if (arcMessageWithText(kAskDelete, key, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES) return;
    KindRows rows;
    if (!rows.OpenOnStoredKey(doc_, access_.kind, key)) return;
    if (dbDeleteRec(rows.Handle())) {
        arcMessageBox(kNotDeleted, nullptr, MB_ICONSTOP, IDOK);
        return;
    }
    const LRESULT index = ::SendDlgItemMessage(m_hWnd, kKey, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(key.c_str()));
    if (index != CB_ERR) {
        ::SendDlgItemMessage(m_hWnd, kKey, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
        descriptions_.erase(descriptions_.begin() + index);
    }
    // A deleted entry must not be offered again as the last one loaded.
    if (doc_->StoredQueryKey() == key) doc_->SetStoredQueryKey("");
    SetDlgItemText(kDescription, "");
    ::SendDlgItemMessage(m_hWnd, kKey, CB_SETCURSEL, descriptions_.empty() ? static_cast<WPARAM>(-1) : 0, 0);
    // CB_SETCURSEL sends no selection message, so the description of the newly selected first
    // entry is filled in by this call. With an empty list nothing is selected and the field stays
    // cleared.
    OnKeyChange();
}

void CArcDlgStoredQueries::OnHelp() { arcShowHelp(32094); }

int arcRunStoredQueries(CArcDoc* doc, const ArcStoredQueryAccess& access, CWnd* parent) {
    // Opened before the dialog is built and kept until DoModal has returned, so it covers the
    // dialog's whole life.
    arc::ResourceScope resources;
    CArcDlgStoredQueries dialog(doc, access, parent);
    return static_cast<int>(dialog.DoModal());
}
