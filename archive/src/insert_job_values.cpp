// The field values of a new record: filled from the image, completed by
// defaults and written into the reserved row.
#include <cstring>

#include "document.h"
#include "insert_job.h"
#include "kpx/buffers.h"
#include "record_lock.h"
#include "util.h"
#include "zylbase/image_properties.h"

namespace arc_job_values {

VARIANT *valueOf(CArcInsertJob &job, int fieldId) {
  const int index = job.archive->FindFieldIndex(fieldId);
  if (index < 0 || index >= static_cast<int>(job.fieldValues.size()))
    return nullptr;
  return &job.fieldValues[index];
}

void setLong(CArcInsertJob &job, int fieldId, LONG value) {
  if (VARIANT *v = valueOf(job, fieldId)) {
    VariantClear(v);
    v->vt = VT_I4;
    v->lVal = value;
  }
}

void setText(CArcInsertJob &job, int fieldId, const std::string &text) {
  if (VARIANT *v = valueOf(job, fieldId)) {
    VariantClear(v);
    v->vt = VT_BSTR;
    v->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
}

} // namespace arc_job_values

void CArcInsertJob::FillFromImage() {
  using namespace arc_job_values;
  if (imageBuffer == kArcNoImageBuffer)
    return;
  WORD width = 0, height = 0;
  const int bytes = bmpGetDimension(imageBuffer, &width, &height);
  setLong(*this, 5, width);
  setLong(*this, 6, height);
  setLong(*this, 7, bytes * 8);
  char title[260] = {};
  imgGetPropStr(imageBuffer, 1, title, sizeof title);
  setText(*this, 10, title);
}

void CArcInsertJob::ApplyDefaults(bool) {}

int CArcInsertJob::WriteFields() {
  using namespace arc_job_values;
  setText(*this, 3, noImage ? "" : targetFileName);
  setText(*this, 25, noImage ? "" : targetFilePath);
  const HDBRECORDSET images = archive->Images();
  const auto &fields = archive->FieldTable();
  for (size_t i = 0; i < fields.size() && i < fieldValues.size(); ++i) {
    if (fieldValues[i].vt == VT_EMPTY || fields[i].id == 1 ||
        fields[i].id == 26)
      continue;
    if (dbSetFieldVariant(images, fields[i].name, &fieldValues[i])) {
      arcUtil().ReportDbError();
      dbCancelUpdate(images);
      editing = false;
      return -1;
    }
  }
  if (arcLockedRecordOp(images, kRecordUpdate, 3000)) {
    arcUtil().ReportDbError();
    return -1;
  }
  editing = false;
  resultRecord = recordNumber;
  return 0;
}
