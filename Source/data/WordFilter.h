#pragma once
// The chat word filter: texts that players type and others will see are
// filtered before they are sent or stored. Every match of a forbidden-word
// pattern is overwritten with the replacement character (callers pass '*')
// and the caller learns whether anything matched. The pattern lists are
// the installed application's (data/AppResources.h), loaded from
// "RegFilter.dll"; without an application, or with the library missing,
// every text passes unchanged.
#include <cstddef>
#include <string>
#include <vector>

// List 2: chat, short messages, replay names, player texts. True when no
// pattern matched.
bool FilterText(std::u16string& text, char16_t replacement);
// List 4: mail; the mail screens refuse to send when it returns false.
bool FilterTextList4(std::u16string& text, char16_t replacement);
// The same over a zero-terminated text in a buffer of `size` units; the
// filtered text is written back, cut to fit.
bool FilterText(char16_t* text, size_t size, char16_t replacement);
bool FilterTextList4(char16_t* text, size_t size, char16_t replacement);

// Applies every pattern of the list in order, each to the text as the
// earlier ones left it; true when none matched.
bool FilterTextWith(const std::vector<std::u16string>& patterns, std::u16string& text, char16_t replacement);
