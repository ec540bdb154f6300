#pragma once
// Image files for `open`: they load into the next free image buffer.
#include <filesystem>

namespace host {

class ScriptRunner;
struct ScriptCommand;

// When the file is an image file (`handled` true): loads it into the next
// free image buffer and says which; false (with the runner's failure) when
// no buffer is free or the file does not load.
bool openImageFile(ScriptRunner& runner, const ScriptCommand& command, const std::filesystem::path& path,
                   bool& handled);

}  // namespace host
