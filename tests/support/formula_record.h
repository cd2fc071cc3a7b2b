// Formula records for tests of both programs: the function, format and decimals and the areas
// (line, left, right) of the result and the two operands.
#pragma once

#include "lib/form/formula.h"

namespace testsupport {

struct Area {
  int line;
  int left;
  int right;
};

inline form::Formula makeFormula(char function, char format, int decimals, Area result,
                                 Area first, Area second = {0, 0, 0}) {
  form::Formula f;
  f.function = function;
  f.format = format;
  f.decimals = decimals;
  f.resultLine = result.line;
  f.resultLeft = result.left;
  f.resultRight = result.right;
  f.firstLine = first.line;
  f.firstLeft = first.left;
  f.firstRight = first.right;
  f.secondLine = second.line;
  f.secondLeft = second.left;
  f.secondRight = second.right;
  return f;
}

}  // namespace testsupport
