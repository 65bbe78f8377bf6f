# The word filter's pattern matching over RE2 (linear time on any text).
# Included from this folder's CMakeLists.txt after yb_system is defined.
pkg_check_modules(YB_RE2 REQUIRED IMPORTED_TARGET re2)
target_link_libraries(yb_system PUBLIC PkgConfig::YB_RE2)
target_compile_definitions(yb_system PRIVATE YB_HAVE_RE2=1)
