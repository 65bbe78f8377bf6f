#pragma once
// The English string table compiled into the client (the same data as
// Resource/language/Lang_english.dll), in the resource-library text format.
#include <string_view>

std::string_view EmbeddedEnglishTable();
