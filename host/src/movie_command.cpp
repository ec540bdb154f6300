/*
 * Binds the movie library's writing function and runs it as a command; while nothing is bound, the
 * command reports no enabled state and a call returns 0.
 */
#include "movie_command.h"

#include <windows.h>

namespace host {
namespace {

using WriteMovieProc = int (*)();
WriteMovieProc g_writeMovie = nullptr;

}  // namespace

bool loadMovieLibrary() {
    HMODULE library = LoadLibrary("avimaker.dll");
    g_writeMovie = library ? reinterpret_cast<WriteMovieProc>(GetProcAddress(library, "imgWriteAVI")) : nullptr;
    return g_writeMovie != nullptr;
}

LRESULT CALLBACK onWriteMovie(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return g_writeMovie ? HOSASTATE_ENABLED : 0;
    return g_writeMovie ? g_writeMovie() : 0;
}

}  // namespace host
