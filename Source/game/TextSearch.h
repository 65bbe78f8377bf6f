#pragma once
// Plain pattern search in narrow and 16-bit texts, used by the map tables,
// the notice board, the chat and the room screens.
#include <cstdint>

// First position p >= start where the whole pattern matches, trying
// p = start, start + 1, ... while textLength - patternLength >= p; -1 when
// none does. A text length of -1 means "up to the terminating 0". With case
// sensitivity off both sides fold through toupper, which folds only the
// ASCII letters a to z.
int32_t StrFind(const char* text, const char* pattern, bool caseSensitive, int32_t start, int32_t textLength);
int32_t WStrFind(const char16_t* text, const char16_t* pattern, bool caseSensitive, int32_t start,
                 int32_t textLength);
