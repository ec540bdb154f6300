#pragma once
// A picture block held for the length of a scope and freed when it goes,
// unless it was handed on with release().
#include <windows.h>

#include <memory>
#include <type_traits>

struct PictureBlockFree {
    void operator()(std::remove_pointer_t<HGLOBAL>* block) const { GlobalFree(block); }
};
using OwnedPicture = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, PictureBlockFree>;
