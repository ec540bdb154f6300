#pragma once
// The selected records of an archive and the operations on all of them:
// deleting, moving their files in batches, saving, and the walk exports.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "record_ops.h"

class CArcDoc;

class CArcSelection {
public:
    virtual ~CArcSelection() = default;

    void Init(CArcDoc* doc);
    // replace and toggle as the views ask: (1, 1) selects only p and makes
    // it current; (0, 1) adds or removes p; (1, 0) the range from the
    // current record to p; (0, 0) adds that range.
    void Select(int position, bool replace, bool toggle, int* current);
    const std::vector<int>& Selected() const { return selected_; }
    // The total size of the selected records' files; false when some
    // sizes were estimated.
    bool TotalSize(uint64_t* bytes);

    // 1 done, 2 refused or cancelled, 0 aborted.
    int DeleteSelected();
    // 1 when every file was moved, 0 otherwise. Batches of at most 500
    // records of one volume each: copied, pointed to their new place,
    // then the originals go.
    int MoveFiles(const std::string& target);
    // Saves the selected records' ids into the column "ID" of table (made
    // when missing, emptied when there) of a database file (made when
    // missing): 0 or a database error code. A table name with ']' is
    // refused (DB_ERR_HANDLE): it would end the name inside the statement.
    int SaveSelection(const std::string& databaseFile, const std::string& table);
    // The status text of the running operation (progress and time left).
    const std::string& StatusText() const { return status_; }
    CArcFileOpQuestions& Questions() { return questions_; }
    // The sizes of the batches of the last move.
    const std::vector<size_t>& LastBatchSizes() const { return lastBatchSizes_; }

private:
    void RebuildItems();
    // volumeDir, volumeId and volumeName follow the target when a volume
    // fills up.
    int RunBatch(std::vector<CArcRecordFileOp*>& batch, std::string* volumeDir, int* volumeId,
                 std::string* volumeName);
    void ShowProgress(long done, long total, time_t start, int batch, int batches);

    CArcDoc* doc_ = nullptr;
    std::vector<int> selected_, previous_;
    std::vector<CArcRecordFileOp> items_;
    int anchor_ = -1;
    CArcFileOpQuestions questions_;
    std::string status_;
    std::vector<size_t> lastBatchSizes_;
};

// The largest number of records one move batch holds.
constexpr size_t kMoveBatchSize = 500;
