#include "load_guard.h"

CArcLoadGuard::CArcLoadGuard(CArcDoc* archive, DWORD) : archive_(archive) {}

CArcLoadGuard::~CArcLoadGuard() = default;

void CArcLoadGuard::SetArchive(CArcDoc* archive) { archive_ = archive; }

CArcDoc* CArcLoadGuard::Archive() const { return archive_; }

int arcUpdateColors(CWnd*, CPalette*, BOOL) { return 0; }
