#include "recent_input.h"

std::string arcRecentInputSection(const CArcDoc *) { return {}; }
std::string arcRecentInputKey(int) { return {}; }
std::string arcRecentMemoTableName() { return {}; }
std::string arcRecentProfileName() { return {}; }
void arcWriteRecentInput(const std::vector<int> &, CArcDoc *, HWND, int) {}
void arcStoreRecentMemo(CArcDoc *, int, const char *) {}
bool arcLoadRecentMemo(CArcDoc *, int, std::string *text) {
  text->clear();
  return false;
}
int arcCreateRecentMemoTable(CArcDoc *, const std::string &) { return -1; }
int arcCopyRecordToRecentInput(long, CArcDoc *, int) { return 0; }
