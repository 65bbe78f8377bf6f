#pragma once
// Pattern replacement for the chat word filter.
//
// Patterns are RE2 regular expressions (UTF-8 semantics: "." is one
// character, "(?i)" folds case in every script), so matching takes time
// linear in the text whatever the pattern or what a player types. Each
// character of every non-empty match is overwritten with the replacement
// character; matches never overlap and are taken left to right. An empty
// match overwrites nothing and does not count. A pattern that does not
// compile matches nothing (logged once per pattern).
//
// Without the regular-expression library linked (RegReplaceHasRegex()
// false) a pattern is taken as literal text, with a leading "(?i)" making
// ASCII letters match either case, and a pattern that uses any other
// expression syntax matches nothing.
#include <string>
#include <string_view>

// Returns false when the pattern matched (the text was changed), true when
// the text is left as it was.
bool RegReplace(std::u16string& text, std::u16string_view pattern, char16_t replacement);
bool RegReplaceHasRegex();
// Drops the compiled patterns (they are kept for the next call).
void RegReplaceClearCache();
