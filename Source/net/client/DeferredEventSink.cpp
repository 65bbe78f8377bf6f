/*
 * Appends a double to the event text with six decimals.
 */
#include "net/client/DeferredEventSink.h"

#include <cstdio>

CDeferredEventText& CDeferredEventText::F(double v) {
  // Even -DBL_MAX fits: 317 characters plus terminator.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%f", v);
  m_text += '@';
  m_text += buf;
  return *this;
}
