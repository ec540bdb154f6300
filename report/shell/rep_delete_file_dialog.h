#pragma once
// The dialog in which the user picks a report file to delete: the product
// line's open dialog, titled for deleting, whose OK button reads "Delete".
#include <zylutil/file_dialog.h>

class CRepDeleteFileDialog : public CZylFileDialog {
    DECLARE_DYNAMIC(CRepDeleteFileDialog)
public:
    // Starts at `initialName` (a folder with a pattern, or a file) and
    // offers `filter` ("Text|*.ext|...||"); the file must exist.
    CRepDeleteFileDialog(LPCSTR initialName, LPCSTR filter);

    BOOL OnInitDialog() override;
};
