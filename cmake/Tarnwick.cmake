# Tarnwick.cmake: the project's shared build settings and helpers for targets and tests.

add_library(tarnwick_options INTERFACE)
target_compile_options(tarnwick_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
target_include_directories(tarnwick_options INTERFACE ${PROJECT_SOURCE_DIR})
# CI turns warnings into errors so that the warning count stays at zero; a developer's build only
# reports them, so a new compiler's new warning never stops someone from playing.
if(TARNWICK_WERROR)
  target_compile_options(tarnwick_options INTERFACE -Werror)
endif()

if(TARNWICK_SANITIZE)
  target_compile_options(tarnwick_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tarnwick_options INTERFACE -fsanitize=address,undefined)
endif()
if(TARNWICK_TSAN)
  target_compile_options(tarnwick_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tarnwick_options INTERFACE -fsanitize=thread)
endif()

# tarnwick_library(NAME SOURCES... [DEPS targets...]): a static library with the project's
# warnings and include root.
function(tarnwick_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tarnwick_options ${ARG_DEPS})
endfunction()

# Test sources are compiled without optimisation and with line tables only: the code under test
# lives in the libraries and keeps the build type's flags, and half of a test file's compile time
# otherwise goes to optimising assertion macros.
function(tarnwick_test_compile_settings name)
  target_compile_options(${name} PRIVATE -O0 -g1)
endfunction()

# Every test binary reuses one precompiled GoogleTest header. It must be compiled exactly like
# the test sources, position-independent executable code included, or the compiler ignores it.
option(TARNWICK_TEST_PCH "Precompile the GoogleTest headers once for all test binaries" ON)
function(tarnwick_test_precompiled_header)
  add_library(tarnwick_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/Precompiled.cpp)
  target_link_libraries(tarnwick_test_pch PRIVATE tarnwick_options GTest::gtest GTest::gmock)
  set_target_properties(tarnwick_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(tarnwick_test_pch PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  tarnwick_test_compile_settings(tarnwick_test_pch)
  target_precompile_headers(tarnwick_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <filesystem> <functional> <map> <memory> <string> <vector>)
endfunction()

# tarnwick_test(NAME SOURCES... [DEPS targets...] [LABELS labels...]): a GoogleTest binary whose
# cases are listed when CTest runs, so a slow discovery never delays the build.
function(tarnwick_test name)
  cmake_parse_arguments(ARG "CASE_PER_PROCESS" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # A test binary's files are compiled a few at a time in one unit: the headers they share are
  # read once. Names at file scope must therefore differ between the files of one binary.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  target_link_libraries(${name} PRIVATE tarnwick_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  tarnwick_test_compile_settings(${name})
  if(TARNWICK_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM tarnwick_test_pch)
  endif()
  # A sanitizer build runs no case labelled "nosan": such a binary is built only when asked for
  # by name there, and its cases are not listed.
  if((TARNWICK_SANITIZE OR TARNWICK_TSAN) AND "nosan" IN_LIST ARG_LABELS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Under a sanitizer a process's start (the engine's tables, the catalogue, the pictures) costs
  # more than many a case: there each suite's cases run in one process, one test per suite.
  # CASE_PER_PROCESS keeps one process per case there too, for a binary whose cases leave state
  # behind in the process.
  if((TARNWICK_SANITIZE OR TARNWICK_TSAN) AND NOT ARG_CASE_PER_PROCESS)
    math(EXPR suiteTimeout "${ARG_TIMEOUT} * 3")
    set(suiteFile ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    file(GENERATE OUTPUT ${suiteFile} CONTENT
      "set(SUITE_BINARY \"$<TARGET_FILE:${name}>\")\nset(SUITE_TARGET ${name})\nset(SUITE_LABELS \"${ARG_LABELS}\")\nset(SUITE_TIMEOUT ${suiteTimeout})\nset(SUITE_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\nset(SUITE_BUILD_DIR \"${CMAKE_BINARY_DIR}\")\ninclude(\"${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suiteFile})
    return()
  endif()
  # Property values pass through a flat list, so none may hold a ';': each variable gets its own
  # property, and labels (a list) are set by a file CTest reads after the discovered cases.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "TARNWICK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      ENVIRONMENT_MODIFICATION "TARNWICK_BUILD_DIR=set:${CMAKE_BINARY_DIR}")
  if(ARG_LABELS)
    set(labelFile ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labelFile}
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labelFile})
  endif()
endfunction()
