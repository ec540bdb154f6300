#pragma once
// The archive record chooser (dialog 63): the fields defined for the
// records of the active image database, one of which the person picks for
// a field component.
#include <zylutil/dialogs.h>

#include <cstdint>
#include <vector>

inline constexpr UINT kArchiveRecordDialog = 63;
inline constexpr int kArchiveFieldList = 396;

// One field of the image database's records, as its field table defines it
// (the picture pseudo-field: number 0, type 100).
struct CZylArchiveRecordInfo {
    int32_t m_fieldNumber = 0;
    int32_t m_fieldType = 0;
    CString m_name;
    CString m_secondText;
    uint32_t m_firstValue = 0;
    uint32_t m_secondValue = 0;
};

class CDlgArchiveRecord : public CZylDialog {
public:
    explicit CDlgArchiveRecord(CWnd* parent = nullptr);

    std::vector<CZylArchiveRecordInfo> m_entries;  // filled by the caller
    CString m_selectedText;
    // The entry named like the selected text; of several with that name
    // the last one.
    CZylArchiveRecordInfo m_chosen;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDoubleClick();
    DECLARE_MESSAGE_MAP()
};

// Runs dialog 63 over the fields of the active image database; the chosen
// field goes to `entry` when given. 0, or 1024 when the person cancelled.
// Errors of reading the fields are raised.
int repChooseArchiveRecord(CZylArchiveRecordInfo* entry);
