#pragma once
// The base library of the product line: every family of its functions.
#include "zylbase/application.h"
#include "zylbase/documents.h"
#include "zylbase/file_types.h"
#include "zylbase/properties.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
