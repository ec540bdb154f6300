#include "insert_source.h"

#include "kpx/buffers.h"
#include "zylbase/image_buffers.h"

IMPLEMENT_DYNAMIC(CArcDlgInsertSource, CDialog)

namespace arc_insert_source {

// Removes and returns the front item of a list, or the empty value.
template <typename Item> Item takeFront(std::deque<Item> &list) {
  if (list.empty())
    return Item{};
  Item item = std::move(list.front());
  list.pop_front();
  // An emptied list gives its storage back.
  if (list.empty())
    std::deque<Item>().swap(list);
  return item;
}

} // namespace arc_insert_source

CArcDlgInsertSource::CArcDlgInsertSource() : CDialog(kTemplateId, nullptr) {}

CArcDlgInsertSource::~CArcDlgInsertSource() {
  if (scratch_ != kNoBuffer)
    imgFree(scratch_);
}

bool CArcDlgInsertSource::HasPending() const {
  return !buffers_.empty() || !files_.empty() || !records_.empty();
}

bool CArcDlgInsertSource::IsAtStart() const {
  const size_t count = static_cast<size_t>(itemCount_);
  switch (kind_) {
  case kBuffers:
    return buffers_.size() == count;
  case kFiles:
  case kRecords:
    return files_.size() == count;
  default:
    return false;
  }
}

bool CArcDlgInsertSource::WantsDialog() const {
  switch (mode_) {
  case kDialogEach:
    return true;
  case kDialogFirst:
    return IsAtStart();
  default:
    return false;
  }
}

WORD CArcDlgInsertSource::NextImageBuffer() {
  return arc_insert_source::takeFront(buffers_);
}
std::string CArcDlgInsertSource::NextFile() {
  return arc_insert_source::takeFront(files_);
}
int CArcDlgInsertSource::NextRecordNumber() {
  return arc_insert_source::takeFront(records_);
}

bool CArcDlgInsertSource::EnsureScratchBuffer() {
  if (scratch_ == kNoBuffer)
    scratch_ = imgAlloc(1, 1, 1);
  return scratch_ != kNoBuffer;
}

void CArcDlgInsertSource::Reset() {
  std::deque<WORD>().swap(buffers_);
  std::deque<std::string>().swap(files_);
  std::deque<int>().swap(records_);
  kind_ = kBuffers;
  mode_ = kDialogEach;
  itemCount_ = 0;
  sourceArchive_ = nullptr;
  copyFieldValues_ = continueNumbering_ = recordsOnly_ = copyDocuments_ =
      resave_ = quiet_ = false;
  documentsRoot_.clear();
  if (scratch_ != kNoBuffer)
    imgFree(scratch_);
  scratch_ = kNoBuffer;
}

int CArcDlgInsertSource::AskMode(bool ask, CArcDoc *) {
  if (!ask)
    return mode_;
  return -1;
}

bool CArcDlgInsertSource::SetQuiet(bool quiet) {
  const bool previous = quiet_;
  quiet_ = quiet;
  return previous;
}

void CArcDlgInsertSource::AddImageBuffer(WORD buffer) {
  buffers_.push_back(buffer);
}
void CArcDlgInsertSource::AddFile(std::string path) {
  files_.push_back(std::move(path));
}
void CArcDlgInsertSource::AddRecordNumber(int record) {
  records_.push_back(record);
}

INT_PTR CArcDlgInsertSource::ChooseDocuments(CWnd *, CArcDoc *) {
  return IDCANCEL;
}

BOOL CArcDlgInsertSource::OnInitDialog() { return CDialog::OnInitDialog(); }
void CArcDlgInsertSource::OnOK() { CDialog::OnOK(); }
BOOL CArcDlgInsertSource::OnCommand(WPARAM wParam, LPARAM lParam) {
  return CDialog::OnCommand(wParam, lParam);
}
void CArcDlgInsertSource::FillDocumentList() {}
void CArcDlgInsertSource::CheckEvery(bool) {}
void CArcDlgInsertSource::EnableOkByChecks() {}

CArcDlgInsertSource &arcInsertSource() {
  static CArcDlgInsertSource source;
  return source;
}

LRESULT arcSendInsertDocuments(LPARAM, bool) { return 0; }

int arcOpenImageFiles(const std::string &, std::vector<std::string> *, UINT) {
  return 0;
}
