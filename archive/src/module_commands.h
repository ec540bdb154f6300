#pragma once
// The commands of the module's shell: the last archive window, the recent
// databases, the easy menu, and the rows whose work is not built yet.
#include "hosa/records.h"

// 3480: activates the archive window that was active last; disabled while
// no archive window is open.
LRESULT CALLBACK arcCmdActivateLastArchive(tagHOSACMD* command);
// 3490 to 3494: opens the recent database of the command; disabled for an
// empty entry.
LRESULT CALLBACK arcCmdRecentDatabase(tagHOSACMD* command);
// 3513: the easy menu on or off (checked while on); the host rebuilds its
// configuration.
LRESULT CALLBACK arcCmdEasyMenu(tagHOSACMD* command);
