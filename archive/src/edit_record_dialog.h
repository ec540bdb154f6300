#pragma once
// The record-edit dialog (dialog 128): the current record's field values
// on the record-entry pages, written back in place.
class CArcDoc;

// Runs the edit dialog for the archive's current record: 0 when it ran
// (whatever the user chose), -1 when it could not.
int arcEditRecord(CArcDoc* doc);
