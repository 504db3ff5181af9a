# tobrin_add_fuzzer(NAME SOURCES ... LIBS ... CORPUS DIR): a libFuzzer target, run by
# CTest for a bounded time from its seed corpus. Any crash fails the test.
set(TOBRIN_FUZZ_SECONDS 60 CACHE STRING "How long CTest runs each fuzzer")
add_custom_target(tobrin_fuzzers)

function(tobrin_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tobrin_options)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(tobrin_fuzzers ${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
      sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${name}>' -max_total_time=${TOBRIN_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${work}' '${ARG_CORPUS}'")
endfunction()
