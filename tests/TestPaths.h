#pragma once
// The folders the tests read from (cmake/Yardball.cmake's yb_test_paths:
// included in every source of a test, benchmark or harness program). They
// are read at run time from the tree's own yb_test_paths.cpp, so the
// sources carry no folder of the clone they are built in.
namespace yb_test_paths {
extern const char* const kSourceDir;
extern const char* const kResourceDir;
extern const char* const kTestDataDir;
extern const char* const kBinaryDir;
}  // namespace yb_test_paths

#define YB_SOURCE_DIR (::yb_test_paths::kSourceDir)
#define YB_RESOURCE_DIR (::yb_test_paths::kResourceDir)
#define YB_TEST_DATA_DIR (::yb_test_paths::kTestDataDir)
#define YB_BINARY_DIR (::yb_test_paths::kBinaryDir)
