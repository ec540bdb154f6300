#pragma once
// The movie command of the File menu: the movie library is loaded at start
// (before the host's registration events, so that it joins them) and its
// movie command writes a movie of what the user has selected.
#include "hosa/commands.h"

namespace host {

// Loads "avimaker" from the program's folder; false when it is not there.
bool loadMovieLibrary();
// The command: imgWriteAVI of the movie library.
LRESULT CALLBACK onWriteMovie(tagHOSACMD* command);

}  // namespace host
