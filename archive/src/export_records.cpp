#include "export_records.h"

std::string arcSanitisedRecordName(const std::string& recordName, int) { return recordName; }

std::string arcUnusedTargetPath(const std::string& folder, const std::string& name, const std::string& extension) {
    return folder + "/" + name + extension;
}

bool arcExportRecords(CArcDoc*, const std::string&, bool, const std::string&, unsigned, ArcExportEnd* end) {
    if (end) *end = ArcExportEnd::Nothing;
    return false;
}

LRESULT CALLBACK arcCmdExport(tagHOSACMD* command) { return HOSAAsksForState(command) ? HOSASTATE_DISABLED : 0; }

LRESULT CALLBACK arcOnSendHook(LPARAM) { return 1; }

void arcJoinSendHook() {}

void arcLeaveSendHook() {}

std::string arcSendFolder() { return {}; }
