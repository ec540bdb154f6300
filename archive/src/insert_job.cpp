#include "insert_job.h"

#include "document.h"

CArcInsertJob::CArcInsertJob(CArcDoc *doc) : archive(doc) {}

CArcInsertJob::~CArcInsertJob() {
  ClearFieldValues();
  if (thumbnailPicture)
    GlobalFree(thumbnailPicture);
}

bool CArcInsertJob::AllocateFieldValues() {
  ClearFieldValues();
  fieldValues.resize(archive->FieldTable().size());
  for (VARIANT &v : fieldValues)
    VariantInit(&v);
  return true;
}

void CArcInsertJob::ClearFieldValues() {
  for (VARIANT &v : fieldValues)
    VariantClear(&v);
  fieldValues.clear();
}

int CArcInsertJob::Step(bool, bool) { return -1; }

int CArcInsertJob::StepOnce(bool, bool) { return -1; }

int CArcInsertJob::StoreImageFile() { return -1; }

int CArcInsertJob::CopyDocuments() { return 0; }
