/*
 * Copies text into an event's fixed buffer, cut to 31 characters and terminated; null gives an
 * empty string.
 */
#include "game/MatchEvents.h"

void SMatchEvent::Copy(char (&out)[kNameSize], const char* text) {
  size_t i = 0;
  if (text != nullptr)
    for (; i + 1 < kNameSize && text[i] != '\0'; ++i) out[i] = text[i];
  out[i] = '\0';
}
