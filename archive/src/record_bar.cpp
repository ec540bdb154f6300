#include "record_bar.h"

void CArcRecordToolBar::PostNcDestroy() { delete this; }

CArcRecordBar::CArcRecordBar() {}
CArcRecordBar::~CArcRecordBar() {}
int CArcRecordBar::ShowRequest(CArcDoc* archive, const POINT*, bool, bool) { return archive ? 1 : 0; }
void CArcRecordBar::Fill(CArcDoc*, bool) {}
void CArcRecordBar::ShowForActiveArchive() {}
void CArcRecordBar::ShowThroughFrame(bool) {}
bool CArcRecordBar::IsShown() const { return false; }

namespace {
CArcRecordBar* theBar = nullptr;
bool keepOpen = false;
}  // namespace

CArcRecordBar* arcRecordBar() {
    if (!theBar) theBar = new CArcRecordBar;
    return theBar;
}
void arcRecordBarDestroy() {
    delete theBar;
    theBar = nullptr;
}
void arcRecordBarStay(bool, bool) {}
void arcRecordBarRefresh(CArcDoc*) {}
void arcRecordBarToggle() {}
bool arcRecordBarKeepOpen() { return keepOpen; }
DWORD arcRecordBarKeepOpenCommand(DWORD) { return 0; }
void arcRecordBarUpdateButton() {}
