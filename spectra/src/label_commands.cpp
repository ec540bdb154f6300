// The label, overlay and energy position commands of the spectrum window.
#include "label_commands.h"

#include <hosa/records.h>

namespace {

LRESULT notYet(tagHOSACMD* command) { return HOSAAsksForState(command) ? 2 : 0; }

}  // namespace

LRESULT CALLBACK vurCmdAddLabel(tagHOSACMD* command) { return notYet(command); }
LRESULT CALLBACK vurCmdEditLabels(tagHOSACMD* command) { return notYet(command); }
LRESULT CALLBACK vurCmdDeleteAllLabels(tagHOSACMD* command) { return notYet(command); }
LRESULT CALLBACK vurCmdCopyLabels(tagHOSACMD* command) { return notYet(command); }
LRESULT CALLBACK vurCmdOverlays(tagHOSACMD* command) { return notYet(command); }
LRESULT CALLBACK vurCmdAddEnergyPosition(tagHOSACMD* command) { return notYet(command); }
LRESULT CALLBACK vurCmdEditEnergyPositions(tagHOSACMD* command) { return notYet(command); }
