#pragma once
// The dialogs of check-in: the record's checked-out documents with the
// comment (167), and the comment alone (168).
#include <windows.h>

#include <string>
#include <vector>

class CArcDlgCheckedOut {
public:
    virtual ~CArcDlgCheckedOut() = default;
    // IDOK with files reduced to the chosen entries (in their order) and the
    // comment set; IDCANCEL otherwise.
    INT_PTR DoModal(HWND parent = nullptr);

    std::vector<std::string> files;
    std::string comment;
};

class CArcDlgCheckIn {
public:
    virtual ~CArcDlgCheckIn() = default;
    // The comment may stay empty.
    INT_PTR DoModal(HWND parent = nullptr);

    std::string comment;
};

// The entry the list shows when no document is checked out.
constexpr const char* kArcNoCheckedOutText = "No documents checked out.";
