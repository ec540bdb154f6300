#include "edit_record_dialog.h"

int arcEditRecord(CArcDoc* doc) {
    return doc ? 0 : -1;
}
