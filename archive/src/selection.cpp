/*
 * Keeps the selected record positions of an archive, sorted and without duplicates, together with
 * one file operation object per record read from the image recordset. Select changes the positions
 * and RebuildItems derives the objects from them; sizing, deleting and moving then work on the
 * objects. Positions hold only until the next requery, so deleting picks a new selection
 * afterwards and moving reads the objects again. All objects share one set of question flags,
 * which is how a setting made here reaches each of them.
 */
#include "selection.h"

#include <algorithm>
#include <map>

#include "document.h"
#include "util.h"
#include "zylutil/files.h"
#include "zylutil/keys.h"

void CArcSelection::Init(CArcDoc* doc) {
    doc_ = doc;
    anchor_ = doc ? doc->CurrentPosition() : -1;
    selected_.clear();
    if (doc && doc->RecordCount() > 0) selected_.push_back(doc->CurrentPosition());
    RebuildItems();
}

// Takes the anchor from the caller's current record when one is given. For a range every position
// between anchor and p is added: with {1} selected, anchor 3 and p 6, (0, 0) gives {1, 3, 4, 5,
// 6}. p is not checked against the record count, so the caller must pass a valid position.
void CArcSelection::Select(int p, bool replace, bool toggle, int* current) {
    // Clears every flag bit, including kLastRecord that DeleteSelected sets, so nothing carries
    // over into the next operation.
    questions_.RemoveFlags(~0u);
    anchor_ = current ? *current : anchor_;
    previous_ = selected_;
    if (replace) selected_.clear();
    if (!doc_ || doc_->RecordCount() == 0) return;
    // The search needs selected_ sorted, and inserting at the found place keeps it so. It comes
    // after the clearing above, which would invalidate the iterator.
    const auto at = std::lower_bound(selected_.begin(), selected_.end(), p);
    if (toggle) {
        if (at != selected_.end() && *at == p) {
            // The last remaining record cannot be toggled off, so a toggle never empties the
            // selection.
            if (selected_.size() > 1) selected_.erase(at);
        } else {
            selected_.insert(at, p);
        }
    } else {
        if (selected_.empty()) selected_.push_back(anchor_);
        for (int q = std::min(anchor_, p); q <= std::max(anchor_, p); ++q) {
            const auto where = std::lower_bound(selected_.begin(), selected_.end(), q);
            if (where == selected_.end() || *where != q) selected_.insert(where, q);
        }
    }
    // Only a single pick moves the caller's current record. A range leaves it, so the next range
    // starts from the same record again.
    if (replace && toggle && current) *current = p;
    anchor_ = selected_.empty() ? -1 : selected_.front();
    RebuildItems();
}

// Moves the image recordset through the selected positions. The first record that cannot be read
// ends the loop, so items_ can be shorter than selected_.
void CArcSelection::RebuildItems() {
    items_.clear();
    if (!doc_ || !doc_->Images()) return;
    const HDBRECORDSET rs = doc_->Images();
    for (int position : selected_) {
        int id = -1, documentsSize = 0, imageSize = 0, documents = 0, volume = -1;
        char file[261] = {};
        if (dbMoveTo(rs, position) ||
            dbGetFields(rs, doc_->GetFieldName(1, true).c_str(), &id, doc_->GetFieldName(16, true).c_str(),
                        &documentsSize, doc_->GetFieldName(15, true).c_str(), &imageSize,
                        doc_->GetFieldName(3, true).c_str(), file, 261, doc_->GetFieldName(11, true).c_str(),
                        &documents, doc_->GetFieldName(2, true).c_str(), &volume, nullptr))
            break;
        // Sizes count as unknown when the record has documents but their size is 0, or names a
        // file whose image size is 0. TotalSize then estimates.
        const bool known = !(documents > 0 && documentsSize == 0) && !(file[0] && imageSize == 0);
        // The object gets a pointer to this selection's own questions_, so it must not be used
        // after the selection is gone.
        items_.emplace_back(id, doc_, &questions_, imageSize, documentsSize, known, volume);
    }
}

bool CArcSelection::TotalSize(uint64_t* bytes) {
    uint64_t sum = 0;
    size_t unknown = 0;
    for (const CArcRecordFileOp& item : items_) {
        // A negative size counts as 0, since it would wrap to a huge number in the unsigned sum.
        sum += static_cast<uint64_t>(std::max<int64_t>(0, item.Size()));
        if (!item.SizesKnown()) ++unknown;
    }
    // When all sizes are unknown there is no share to scale by (the divisor would be 0), and the
    // sum stays as it is.
    if (unknown && unknown < items_.size()) {
        // Scaled by the share of known sizes (a floating factor: 3 of 10
        // unknown scale by 10/7).
        const double factor = static_cast<double>(items_.size()) / static_cast<double>(items_.size() - unknown);
        // Adding 0.5 rounds to the nearest byte: a sum of 700 with 3 of 10 unknown becomes 1000.
        sum = static_cast<uint64_t>(static_cast<double>(sum) * factor + 0.5);
    }
    *bytes = sum;
    return unknown == 0;
}

int CArcSelection::DeleteSelected() {
    if (!doc_) return 0;
    const int count = static_cast<int>(items_.size());
    const CArcDbSettings& s = doc_->Settings();
    // The largest number of records one call may delete: all of them for mode 0, a percentage for
    // mode 2, otherwise a fixed count. The percentage is cut to whole records: 3 percent of 250 is
    // 7.5, so 7.
    const int limit = s.GetColumn3689() == 0   ? doc_->RecordCount()
                      : s.GetColumn3689() == 2 ? static_cast<int>(doc_->RecordCount() * 0.01 * s.GetColumn3690())
                                               : s.GetColumn3690();
    const bool within = count <= limit;
    if (doc_->IsExclusive() || within) {
        if (!doc_->RecordsCarryArchiveId() &&
            arcMessageBox(0, arcUtil().Format(3904, count).c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES) !=
                IDYES)
            return 2;
    }
    if (!within) {
        const UINT id = doc_->IsExclusive() ? (limit == 1 ? 4127 : 3998) : (limit == 1 ? 4126 : 3997);
        arcMessageBox(0, arcUtil().Format(id, count, limit).c_str(), MB_ICONSTOP, IDOK);
        return 2;
    }
    // Remembered before deleting, because the requery renumbers the positions.
    const int first = selected_.empty() ? 0 : selected_.front();
    for (size_t i = 0; i < items_.size(); ++i) {
        // Set just before the last object's Delete, which sees it through the shared flags.
        if (i + 1 == items_.size()) questions_.AddFlags(CArcFileOpQuestions::kLastRecord);
        const int result = items_[i].Delete();
        // Result -1 ends the run and leaves the remaining records alone, whereas -2 is reported
        // and the loop goes on.
        if (result == -1) break;
        if (result == -2) arcMessageBox(0, "Undefined error deleting records", MB_OKCANCEL | MB_ICONSTOP, IDOK);
    }
    doc_->Requery(nullptr, false);
    // Stays near the first deleted record: if that was position 8 and 6 records remain, the result
    // is 5. The outer max turns the -1 of an empty archive into 0.
    const int current = std::max(0, std::min(first, doc_->RecordCount() - 1));
    doc_->SetCurrentPosition(current);
    int now = current;
    selected_.clear();
    Select(current, true, true, &now);
    return 1;
}

// done and total count records, while batch and batches fill the bracket, such as "[2/3]" at the
// end of the text.
void CArcSelection::ShowProgress(long done, long total, time_t start, int batch, int batches) {
    status_ = arcUtil().Format(3992, CArcUtil::FormatRemaining(start, total, done).c_str()) + "  [" +
              std::to_string(batch) + "/" + std::to_string(batches) + "]";
    arcUtil().ShowStatusWindow(status_);
}

// Returns 0 when the whole batch is moved, -1 on a failure and -2 when Escape was pressed. The
// three volume arguments are updated in place, so the next batch goes on with the volume this one
// ended on.
int CArcSelection::RunBatch(std::vector<CArcRecordFileOp*>& batch, std::string* volumeDir, int* volumeId,
                            std::string* volumeName) {
    // Copy, then point the records to the copies (committed), then remove
    // the originals: an interruption at any moment leaves every record
    // with its files.
    const CUtlEatKey escape(VK_ESCAPE);
    for (CArcRecordFileOp* item : batch) {
        // Escape is checked only while copying, when the batch's records still point to their
        // originals. Once UpdateLocation begins, the batch runs on to its end or to a failure.
        if (utlKeyPressed(VK_ESCAPE)) return -2;
        // Each record's files must fit the target; a full volume is
        // followed by the next one.
        std::string target = *volumeDir;
        int32_t chosenId = *volumeId;
        // A record with unknown sizes asks for 0 bytes, so its real need is not part of the choice
        // of volume.
        if (doc_->Volumes().ChooseTargetVolume(&target, item->SizesKnown() ? item->Size() : 0, doc_, true, -1,
                                               &chosenId) != 1)
            return -1;
        // A different directory means another volume was chosen. Its marker must lead to an id of
        // at least 1 before the record is prepared, since the move needs directory, id and name to
        // agree.
        if (target != *volumeDir) {
            std::string name, label;
            if (!CArcVolumes::ReadMarker(target, &name, &label) ||
                (chosenId = doc_->Volumes().FindVolumeIdByLabel(label)) < 1)
                return -1;
            *volumeDir = target;
            *volumeId = chosenId;
            *volumeName = name;
        }
        if (item->PrepareMove(*volumeDir, *volumeId, *volumeName) < 0) return -1;
    }
    for (CArcRecordFileOp* item : batch)
        if (!item->UpdateLocation()) return -1;
    // A separate pass, so no original goes before every record of the batch points to its copy.
    for (CArcRecordFileOp* item : batch)
        if (item->DeleteOriginals() < 0) return -1;
    return 0;
}

int CArcSelection::MoveFiles(const std::string& target) {
    if (!doc_ || target.empty()) return 0;
    uint64_t total = 0;
    TotalSize(&total);
    // A free space of 0 skips the question. The total may be an estimate, so the user can go on
    // even when it exceeds the free space.
    if (const uint64_t free = sysGetDiskFreeSpace(target.c_str())) {
        if (total > free && arcMessageBox(0, arcUtil().Format(3986, static_cast<unsigned long long>(total),
                                                              static_cast<unsigned long long>(free)).c_str(),
                                          MB_YESNOCANCEL | MB_ICONQUESTION, IDNO) != IDYES)
            return 0;
    }
    std::string volumeDir = target, volumeName;
    int32_t volumeId = -1;
    if (!doc_->Volumes().ChooseInsertVolume(doc_, &volumeDir, static_cast<int64_t>(total), false, &volumeId,
                                            &volumeName))
        return 0;
    // Batches of one source volume each, at most 500 records.
    std::vector<std::vector<CArcRecordFileOp*>> batches;
    // Maps a source volume to the index of its newest batch. An index stays valid when batches
    // grows, where a pointer to the batch would not.
    std::map<long, size_t> open;
    // A full batch is followed by a new one for the same volume: 1200 records of one volume make
    // batches of 500, 500 and 200. The batches point into items_, which must not be rebuilt until
    // the loop below has finished.
    for (CArcRecordFileOp& item : items_) {
        auto at = open.find(item.VolumeId());
        if (at == open.end() || batches[at->second].size() >= kMoveBatchSize) {
            batches.emplace_back();
            open[item.VolumeId()] = batches.size() - 1;
            at = open.find(item.VolumeId());
        }
        batches[at->second].push_back(&item);
    }
    lastBatchSizes_.clear();
    const time_t start = std::time(nullptr);
    long done = 0;
    int result = 1;
    // The first batch that does not return 0 stops the run; batches finished earlier stay moved.
    for (size_t b = 0; b < batches.size() && result; ++b) {
        lastBatchSizes_.push_back(batches[b].size());
        if (RunBatch(batches[b], &volumeDir, &volumeId, &volumeName) != 0) result = 0;
        done += static_cast<long>(batches[b].size());
        ShowProgress(done, static_cast<long>(items_.size()), start, static_cast<int>(b + 1),
                     static_cast<int>(batches.size()));
    }
    arcUtil().CloseStatusWindow();
    // Read before the requery, whose condition names this record by its id.
    const int current = doc_->GetCurrentRecordId(1);
    doc_->Requery(("[" + doc_->GetFieldName(1, true) + "] = " + std::to_string(current)).c_str(), false);
    // The objects still hold the volumes from before the move, so they are read again.
    RebuildItems();
    return result;
}
