find_package(GTest REQUIRED)
include(GoogleTest)

# tobrin_add_test(NAME SOURCES ... LIBS ...): one GoogleTest executable,
# its cases registered with CTest one by one.
function(tobrin_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main tobrin_options)
  target_compile_definitions(${name} PRIVATE
    TOBRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TOBRIN_SHARED_DIR="${TOBRIN_SHARED_DIR}"
    TOBRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
