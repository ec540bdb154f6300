// The archive window makes records for spectra: a record without image
// whose values the user types into the record-entry dialog.
#include "document.h"
#include "form_view.h"
#include "insert_dialog.h"
#include "insert_job.h"
#include "insert_source.h"
#include "main_window.h"
#include "texts.h"
#include "util.h"
#include "zylutil/messages.h"

// Makes a record from typed values alone: the job's first step must return 0 before the dialog
// opens, and the result is true only when the user confirmed and the job holds a record number.
bool CArcMainMDI::InsertSpectrumRecord() {
    CArcDoc* archive = Archive();
    if (!archive) return false;
    CArcInsertJob job(archive);
    job.presetNoImage = true;
    arcInsertSource().Reset();
    arcInsertSource().SetKind(CArcDlgInsertSource::kNone);
    if (!job.AllocateFieldValues()) {
        OutOfMemoryError();
        return false;
    }
    if (job.Step(true, false) != 0) return false;
    INT_PTR answer = IDCANCEL;
    {
        arc::ResourceScope resources;
        CArcDlgInsert dialog(&job, archive, arcUtil().GetString(3819), this);
        answer = dialog.DoModal();
    }
    // Runs after OK and cancel alike, so the shared source does not keep this insertion's
    // settings.
    arcInsertSource().Reset();
    if (answer != IDOK || job.resultRecord < 0) return false;
    // With a first field named ID and record 42 the search reads "[ID] = 42".
    archive->GotoRecord("[" + archive->GetFieldName(1, true) + "] = " + std::to_string(job.resultRecord));
    if (Form()) Form()->ShowRecord(archive->CurrentPosition());
    return true;
}
