// Expressions of the macro language.
#include "zylbase/expressions.h"

extern "C" int macExpression(LPCSTR expression, MAC_RESULT *result, MACCALLPROC,
                             void *) {
  if (expression == nullptr || result == nullptr)
    return MAC_ERR_ARGUMENT;
  return MAC_ERR_SYNTAX;
}
