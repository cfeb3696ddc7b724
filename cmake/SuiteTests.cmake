# SuiteTests.cmake: read by CTest in the sanitizer builds, once per test binary: lists the
# binary's cases and adds one test per suite, which runs the suite's cases in one process (a few
# at a time, so that a long suite still spreads over the cores).
# Set by the including file: SUITE_BINARY, SUITE_TARGET, SUITE_LABELS, SUITE_TIMEOUT,
# SUITE_SOURCE_DIR and SUITE_BUILD_DIR.
set(casesPerProcess 6)
if(NOT EXISTS "${SUITE_BINARY}")
  add_test("${SUITE_TARGET}_NOT_BUILT" "${SUITE_TARGET}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND "${SUITE_BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${SUITE_BUILD_DIR}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
  message(WARNING "${SUITE_BINARY} --gtest_list_tests: ${listed}\n${errors}")
  add_test("${SUITE_TARGET}_NOT_LISTED" "${SUITE_BINARY}" --gtest_list_tests)
  return()
endif()

function(add_suite_test suite part cases)
  set(name "${suite}")
  if(part GREATER 0)
    set(name "${suite}#${part}")
  endif()
  list(TRANSFORM cases PREPEND "${suite}.")
  list(JOIN cases ":" filter)
  add_test("${name}" "${SUITE_BINARY}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES
    LABELS "${SUITE_LABELS}"
    TIMEOUT "${SUITE_TIMEOUT}"
    WORKING_DIRECTORY "${SUITE_BUILD_DIR}"
    ENVIRONMENT "TARNWICK_SOURCE_DIR=${SUITE_SOURCE_DIR}"
    ENVIRONMENT_MODIFICATION "TARNWICK_BUILD_DIR=set:${SUITE_BUILD_DIR}")
endfunction()

# The cases of the suite read so far that no test holds yet: the suite's last part.
macro(finish_suite)
  if(cases)
    if(part GREATER 0)
      math(EXPR part "${part} + 1")
    endif()
    add_suite_test("${suite}" ${part} "${cases}")
  endif()
endmacro()

# A suite line stands at the start of a line and ends in a dot; its cases follow, indented, each
# perhaps with a comment giving its parameter, which may hold any character.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(cases "")
set(part 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    finish_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(cases "")
    set(part 0)
  elseif(suite AND line MATCHES "^  ([^ ]+)$")
    list(APPEND cases "${CMAKE_MATCH_1}")
    list(LENGTH cases count)
    if(count EQUAL casesPerProcess)
      math(EXPR part "${part} + 1")
      add_suite_test("${suite}" ${part} "${cases}")
      set(cases "")
    endif()
  endif()
endforeach()
finish_suite()
