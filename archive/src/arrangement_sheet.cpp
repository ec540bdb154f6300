#include "arrangement_sheet.h"

#include "document.h"
#include "module_commands.h"

int arcRunArrangementSheet(CArcDoc*, int, int, ArcArrangement*) { return 3; }

int arcStoreFieldOrders(CArcDoc*, const ArcArrangement&) { return -1; }

void arcArrangementAddField(ArcArrangement*, int, const ARC_FIELD&) {}
void arcArrangementRemoveField(ArcArrangement*, int) {}
void arcArrangementSetMandatory(ArcArrangement*, int, bool) {}

bool arcLoadStandardArrangement(CArcDoc*, ArcArrangement*) { return false; }
int arcStoreStandardArrangement(CArcDoc*, const ArcArrangement&) { return -1; }

LRESULT CALLBACK arcCmdFieldArrangement(tagHOSACMD* command) { return arcCmdNotBuilt(command); }

int arcArrangeForPrinting(CArcDoc*) { return 0; }
