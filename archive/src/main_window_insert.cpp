#include "main_window_insert.h"

#include "document.h"
#include "insert_source.h"
#include "insert_source_commands.h"
#include "kpx/buffers.h"
#include "load_guard.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_files.h"
#include "zylutil/macro_recording.h"

namespace arc_drop_insertion {

// Insertion sources: an image buffer, files.
constexpr int kFromBuffer = 1, kFromFiles = 2;
constexpr WORD kNoBuffer = 0xFFFF;
constexpr UINT kInsertCommand = 3456;
constexpr UINT kApiCommandKind = 384;

}  // namespace arc_drop_insertion

ArcDropInsertion::ArcDropInsertion(CArcDoc* archive, bool fileMode) : archive_(archive), fileMode_(fileMode) {}

ArcDropInsertion::~ArcDropInsertion() {
    if (work_ != arc_drop_insertion::kNoBuffer) imgFree(work_);
}

void ArcDropInsertion::AddBuffer(WORD buffer) {
    if (!going_ || !bmpGetType(buffer)) return;
    // Buffers of the image manager's multiple selection go in as the
    // selection has them; the recorder notes the selection first.
    if (imgAreMultiSelected() && imgGetSelection(buffer) && inserted_ == 0) recImageMultiSelection(FALSE);
    if (!InsertBuffer(buffer, arc_drop_insertion::kFromBuffer))
        going_ = false;
    else
        recApiFunction(arc_drop_insertion::kApiCommandKind, arc_drop_insertion::kInsertCommand, buffer);
}

void ArcDropInsertion::AddFile(const std::string& path) {
    if (!going_) return;
    if (!fileMode_) {
        if (!InsertFile(path)) going_ = false;
        return;
    }
    CArcDlgInsertSource& source = arcInsertSource();
    if (files_ == 0) {
        source.Reset();
        source.SetKind(CArcDlgInsertSource::kFiles);
        going_ = source.EnsureScratchBuffer();
    } else if (files_ == 1) {
        going_ = source.AskMode(true, archive_) >= 0;
    }
    if (!going_) return;
    source.AddFile(path);
    source.SetItemCount(++files_);
}

bool ArcDropInsertion::Finish() {
    if (files_ > 0) {
        // A cancelled drop files nothing of what it collected.
        if (going_ && arcInsertPendingItems(archive_, false)) inserted_ += files_;
        arcInsertSource().Reset();
        files_ = 0;
    }
    return inserted_ > 0;
}

bool ArcDropInsertion::InsertBuffer(WORD buffer, int sourceKind) {
    ArcInsertionSourceScope source(sourceKind);
    int id = -1;
    if (archive_->InsertImage(buffer, "", true, &id) != 0) return false;
    ++inserted_;
    return true;
}

bool ArcDropInsertion::InsertFile(const std::string& path) {
    if (work_ == arc_drop_insertion::kNoBuffer) work_ = imgAlloc(1, 1, 1);
    if (work_ == arc_drop_insertion::kNoBuffer) return false;
    {
        // The file loads as a plain image, without the records' hooks.
        CArcLoadGuard guard(archive_, 0);
        // A file that does not load is passed over; the others still go in.
        if (!imgLoad(work_, path.c_str())) return true;
    }
    return InsertBuffer(work_, arc_drop_insertion::kFromFiles);
}
