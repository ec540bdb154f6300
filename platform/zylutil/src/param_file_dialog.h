#pragma once
// The interactive parameter-file dialog behind io_File with IO_DIALOG.
#include "zylutil/param_files.h"

namespace param_file_dialog {

// Lists the sets of the descriptor's kind; the user loads (IO_LOADED),
// saves (IO_SAVED) or deletes sets, or closes the dialog (2). The path of
// the set loaded or saved goes into `path` when given.
int run(PARAMFILE_DESC* desc, LPSTR path, UINT size);

}  // namespace param_file_dialog
