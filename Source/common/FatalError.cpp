/*
 * Shows the source position, then exits normally, so static destructors still run.
 */
#include "common/FatalError.h"

#include <cstdlib>

#include "Engine/app/BrelOutput.h"

void FatalError(const char* sourceFile, int line) {
  BREL_MsgBox("Fatal Error [ File:%s, Line:%d ]\n", sourceFile, line);
  std::exit(-1);
}
