#include "replace_image.h"

int dbReplaceImage(const tagARCREPLACEIMAGE *request) {
  if (!request)
    return kArcReplaceNoArchive;
  return kArcReplaceNoArchive;
}
