# cmake -DIN=<table file> -DOUT=<cpp file> -P EmbedTable.cmake
# Writes the table's bytes as a C++ array behind EmbeddedEnglishTable().
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR bytes "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
file(WRITE ${OUT}.tmp
"// Generated from the English string table at build time; do not edit.
#include \"system/EmbeddedEnglishTable.h\"

namespace {
const char kTable[] = {
  ${body}'\\0'};
}  // namespace

std::string_view EmbeddedEnglishTable() { return std::string_view(kTable, ${bytes}); }
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
