#pragma once
// The whole kit.
#include "drawkit/command.h"
#include "drawkit/command_transform.h"
#include "drawkit/controller.h"
#include "drawkit/exception.h"
#include "drawkit/link.h"
#include "drawkit/macro_command.h"
#include "drawkit/measure.h"
#include "drawkit/model.h"
#include "drawkit/picture.h"
#include "drawkit/symbol.h"
#include "drawkit/text.h"
#include "drawkit/viewport.h"
