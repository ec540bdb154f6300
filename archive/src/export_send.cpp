// Preparing the selected records' files for the host's send event.
#include "export_records.h"

LRESULT CALLBACK arcOnSendHook(LPARAM) { return 1; }

void arcJoinSendHook() {}

void arcLeaveSendHook() {}

std::string arcSendFolder() { return {}; }
