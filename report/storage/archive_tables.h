#pragma once
// The tables of an image database that the report reads directly, under
// the names the image database module gives them.
namespace rep_archive_tables {

// The fields: number, column name in the records table and database type;
// field 1 is the records' key.
inline constexpr char kFields[] = "fields";
inline constexpr char kFieldNumber[] = "id";
inline constexpr char kFieldName[] = "Name";
inline constexpr char kFieldType[] = "Type";
inline constexpr int kKeyField = 1;

// The one row of settings: how many thumbnail tables there are.
inline constexpr char kSys[] = "sys";
inline constexpr char kThumbnailTableCount[] = "ThumbnailDatabases";

// Thumbnail tables "Thumbnails1" ... of 5,000 records each: record id and
// compressed picture.
inline constexpr char kThumbnailTable[] = "Thumbnails";
inline constexpr char kThumbnailRecordId[] = "RecordID";
inline constexpr char kThumbnail[] = "Thumbnail";
inline constexpr int kRecordsPerThumbnailTable = 5000;
// More tables than this (a billion records) is a damaged database.
inline constexpr int kMostThumbnailTables = 200000;

// Database errors the reader tells apart.
inline constexpr int kDaoNoCurrentRecord = 3021;
inline constexpr int kDaoFindRetry = 3077;
inline constexpr int kDaoObjectInvalid = 3420;

}  // namespace rep_archive_tables
