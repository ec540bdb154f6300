#pragma once
// What the files of image rows, thumbnails and database links share: the
// value for no id, the link kinds of table Images, and reading fields.
#include <zyldb.h>

#include <string>

inline constexpr LONG kRepNoId = LONG(0x80000000);
// Images.LinkType.
enum : int { kRepLinkCopy = 0, kRepLinkFile = 1, kRepLinkRecord = 2, kRepLinkRecordFile = 3 };
// The PageImage ids under which the global data and a component template
// keep their images.
LONG repGlobalsImageHolder();
LONG repComponentTemplateImageHolder(LONG templateId);
// The error of an image row that does not exist.
inline constexpr int kRepImageRowMissing = 1013;

// A text field of the current row (at most size - 1 characters); empty for
// a null value. A failed read raises a database error at `location`.
std::string repReadTextField(HDBRECORDSET recordset, LPCSTR field, int size, LONG location);
// A long field of the current row; `nullValue` for a null value.
LONG repReadLongField(HDBRECORDSET recordset, LPCSTR field, LONG nullValue, LONG location);
// Whether two stored texts are equal as the database engine compares text
// columns: ASCII letters without regard to case.
bool repSameStoredText(const std::string& first, const std::string& second);
// The last part of a stored path, whichever separator it was written with.
std::string repLastPathPart(const std::string& path);
