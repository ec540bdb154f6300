#pragma once
// Under vault security a newly inserted record's files go into the vault:
// its data file (a local database with the record's values) is made next to
// the image, and both are registered with the vault.
class CArcDoc;

// 0 when vault security is off, the id is not a record's, or every file was
// made and registered; a negative value (-1 or the vault's error) otherwise.
// The record must be the active archive's.
int arcRegisterInsertedRecord(CArcDoc* doc, int recordId);
