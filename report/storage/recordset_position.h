#pragma once
// Returns a recordset of the database access layer to the row it stood on
// when the object was made, also when an error leaves the scope. A
// recordset without a current row is left where it ends up.
#include <zyldb.h>

class CRepRecordsetPosition {
public:
    explicit CRepRecordsetPosition(HDBRECORDSET recordset) : m_recordset(recordset) {
        m_kept = dbGetPosition(recordset, &m_position) == 0 && m_position >= 0;
    }
    ~CRepRecordsetPosition() {
        if (m_kept) dbMoveTo(m_recordset, m_position);
    }
    CRepRecordsetPosition(const CRepRecordsetPosition&) = delete;
    CRepRecordsetPosition& operator=(const CRepRecordsetPosition&) = delete;

private:
    HDBRECORDSET m_recordset;
    int m_position = -1;
    bool m_kept = false;
};
