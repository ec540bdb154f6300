#pragma once
// Parsed profile files kept between calls. A document is reused only while
// the file's device, inode, size and change times are those it was parsed
// from, and a file changed less than two seconds before it was read is not
// kept: time stamps are coarse, so a rewrite of the same size in the same
// tick would look unchanged. Callers hold the profile lock.
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "kernel/ini_document.h"

namespace orv_win_detail {

// The document of the file (empty when it is missing); null with errno set
// when it exists but cannot be read.
std::shared_ptr<const IniDocument> loadProfileDocument(const std::filesystem::path& file);

// Keeps the document just saved to the file, whose new inode is `written`
// (as IniDocument::save reports it), unless the file was replaced since.
void keepSavedProfileDocument(const std::filesystem::path& file, IniDocument doc, const struct stat& written);

}  // namespace orv_win_detail
