#include "archive/insertion.h"
#include "insert.h"
#include "insert_job.h"

namespace arc_insert_run {

bool g_replacing = false;
uint32_t g_insertionImage = 0xFFFF;

} // namespace arc_insert_run

bool arcImageReplacementRunning() { return arc_insert_run::g_replacing; }

void arcSetImageReplacementRunning(bool running) {
  arc_insert_run::g_replacing = running;
}

int arcInsertWithRecordDialog(CArcDoc *, bool, int *newRecord, bool) {
  if (newRecord)
    *newRecord = -1;
  return -1;
}

int arcInsertRecord(CArcDoc *, int, CArcInsertJob *, int *newRecord, bool,
                    bool) {
  if (newRecord)
    *newRecord = -1;
  return -1;
}

bool arcCopyFileByHook(const std::string &, const std::string &, bool) {
  return false;
}

int arcWriteThumbnailRow(HDBRECORDSET, int, HGLOBAL, int) { return 0; }

void arcDefineInsertHooks() {}

void arcRemoveInsertHooks() {}

int dbInsertImage(uint16_t, int32_t *record, int32_t) {
  if (record)
    *record = -1;
  return -1;
}

uint32_t dbGetInsertionImage() { return arc_insert_run::g_insertionImage; }
