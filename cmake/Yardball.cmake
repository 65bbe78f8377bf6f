# Project-wide compile settings and the helpers every folder uses.

# The lockstep match needs bit-identical float results on every client:
# no fused multiply-add contraction, no fast-math, SSE rather than x87.
set(YB_COMMON_FLAGS -Wall -Wextra -ffp-contract=off -fno-fast-math)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|i.86|AMD64")
  list(APPEND YB_COMMON_FLAGS -msse2 -mfpmath=sse)
endif()

if(YB_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(YB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # The checked tree's optimisation level (after the build type's flags, so
  # it wins): at -O0 the windowed clients spend a core drawing, and -O1 is
  # what the address checker is usually run at; every check stays, and the
  # floats keep the flags above (no contraction), so the match's bits do not
  # move. 0 for stepping through in a debugger.
  set(YB_SANITIZE_OPT 1 CACHE STRING "Optimisation level (0-3) of the sanitized build")
  # (gcc's flow warnings are no use under the address checks: optimised,
  # they report std::function's moves inside <regex> as uninitialised.)
  if(NOT YB_SANITIZE_OPT STREQUAL "0")
    add_compile_options(-O${YB_SANITIZE_OPT} -Wno-maybe-uninitialized)
  endif()
endif()
# Sanitized debug builds link every library into each of some forty test and
# bench programs: without position independence the address checks' static
# data needs no load-time relocations (the thread checker wants a position-
# independent program), and the debug sections are compressed, so a build
# tree stays a fraction of its size.
if(YB_SANITIZE)
  add_link_options(-no-pie)
endif()
if(YB_TSAN OR YB_SANITIZE)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
# gold links these programs in well under half the CPU time of the default
# linker (the sanitized client: 3.9 s against 8.4 s), and every tree links
# some forty of them. It searches the static libraries in the order of the
# link line as the default linker does, so a call up the libraries' order
# is still a link error (a linker that resolves backwards would hide it).
option(YB_GOLD_LINKER "Link with gold when the compiler can" ON)
if(YB_GOLD_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=gold YB_HAVE_GOLD)
  if(YB_HAVE_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()

# The build folder is "." in the debug information: the compiler cache then
# leaves the folder a compile runs in out of its key (with the sources'
# folder as its base, the paths on the command line are relative already),
# so a tree in a new folder, a fresh clone's, takes its objects from what
# another tree of the same sources and flags compiled.
add_compile_options(-fdebug-prefix-map=${PROJECT_BINARY_DIR}=.)

set(YB_SOURCE_LIBS "" CACHE INTERNAL "")

# yb_library(<target> [LINK <libs...>] [SOURCE])
# Builds every .cpp of the calling folder (recursively) into one static
# library. SOURCE marks a library of Source/, which sees the Source/ include
# root and becomes part of the client (yb_client). Each links with only the
# libraries below it (its LINK list), never in a group, so a call upward
# shows as a link error.
function(yb_library target)
  cmake_parse_arguments(ARG "SOURCE" "" "LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
    target_compile_options(${target} PRIVATE ${YB_COMMON_FLAGS})
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
  if(ARG_SOURCE)
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/Source)
    set(YB_SOURCE_LIBS ${YB_SOURCE_LIBS} ${target} CACHE INTERNAL "")
  endif()
  if(ARG_LINK)
    target_link_libraries(${target} ${scope} ${ARG_LINK})
  endif()
endfunction()

# yb_client: every Source/ library (their LINK lists order them on the link
# line), then the layers below.
function(yb_finish_client)
  add_library(yb_client INTERFACE)
  target_link_libraries(yb_client INTERFACE ${YB_SOURCE_LIBS})
  target_include_directories(yb_client INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Source)
  target_link_libraries(yb_client INTERFACE yb_engine_gui yb_engine_scene yb_engine_app yb_platform)
endfunction()

# CTest slots a test that keeps a core busy takes: `./yb test` runs ctest
# with this many slots a core, so the scenario jobs (one slot each, mostly
# waiting on their scripts) run beside each other while the busy tests still
# get about a core each.
set(YB_CPU_SLOTS 3 CACHE STRING "CTest slots of a test that keeps a core busy")

# yb_test_paths(<target>)
# The folders a test, benchmark or harness program reads from, as
# YB_SOURCE_DIR, YB_RESOURCE_DIR, YB_TEST_DATA_DIR (the calling folder's
# data/) and YB_BINARY_DIR (tests/TestPaths.h, included in each of its
# sources): the tree's own absolute folders, written into one small source
# of the tree (yb_test_paths.cpp), not into every object's flags, so the
# program's sources compile alike in every clone and a tree in a new
# folder takes their objects from the compiler cache.
function(yb_test_paths target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp)
  file(CONFIGURE OUTPUT ${out} @ONLY CONTENT [=[
// Written by CMake: the folders of this tree's tests.
namespace yb_test_paths {
extern const char* const kSourceDir = R"yb(@PROJECT_SOURCE_DIR@)yb";
extern const char* const kResourceDir = R"yb(@PROJECT_SOURCE_DIR@/Resource)yb";
extern const char* const kTestDataDir = R"yb(@CMAKE_CURRENT_SOURCE_DIR@/data)yb";
extern const char* const kBinaryDir = R"yb(@PROJECT_BINARY_DIR@)yb";
}  // namespace yb_test_paths
]=])
  target_sources(${target} PRIVATE ${out})
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/TestPaths.h)
endfunction()

# yb_test_folder(<name> LINK <libs...>)
# One GoogleTest program from every .cpp of the calling folder.
function(yb_test_folder name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${YB_COMMON_FLAGS})
  # The tests' own sources stay unoptimised in the sanitized tree (the code
  # they test is optimised in its libraries): optimising gtest's macros
  # would cost most of the tree's build for little of its run.
  if(YB_SANITIZE AND NOT YB_SANITIZE_OPT STREQUAL "0")
    target_compile_options(${name} PRIVATE -O0)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  yb_test_paths(${name})
  # A test that cannot run here (GTEST_SKIP: a machine-wide resource taken,
  # a library missing) counts as skipped in CTest, not as passed, whatever
  # CMake's own default for discovered tests.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 PROCESSORS ${YB_CPU_SLOTS} SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
