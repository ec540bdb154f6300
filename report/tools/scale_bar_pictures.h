#pragma once
// The pictures of image frames' scale bars, drawn as enhanced metafiles:
// a plain bar (134 along, 133 across the page), a bar of alternating black
// and white quarters (154, 155) and a bracket whose ends point at the
// picture (156 and 157 along the page, pointing down and up; 158 and 159
// across it, pointing left and right). The frame stretches them over its
// bar rectangles.
#include <win/metafile.h>

#include <vector>

// The ids of the pictures, horizontal ones first.
const std::vector<int>& repScaleBarPictureIds();
// The picture of that id, written to `file` as well when one is named;
// null for an id that is not a scale-bar picture.
HENHMETAFILE repDrawScaleBarPicture(int id, LPCSTR file);
