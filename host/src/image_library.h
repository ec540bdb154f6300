#pragma once
// The image utility library is loaded at start, before the host's
// registration events, so that it joins them (its document templates come
// with the first of them).
namespace host {

// Loads "pixutil" from the program's folder; false when it is not there.
bool loadImageLibrary();

}  // namespace host
