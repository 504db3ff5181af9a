# tobrin_add_fuzzer(NAME SOURCES ... LIBS ... CORPUS FILES...): a libFuzzer target, run by
# CTest for a bounded time from its seed files. Any crash, sanitizer report, leak, timeout
# or memory blow-up fails the test; the input that caused it lands in NAME-crashes/.
set(TOBRIN_FUZZ_SECONDS 60 CACHE STRING "How long CTest runs each fuzzer")
set(TOBRIN_FUZZ_RSS_MB 2048 CACHE STRING "Memory a fuzzer may use before the input counts as a failure")
set(TOBRIN_FUZZ_TIMEOUT 10 CACHE STRING "Seconds one input may take before it counts as a failure")
add_custom_target(tobrin_fuzzers)

function(tobrin_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(NOT ARG_CORPUS)
    message(FATAL_ERROR "tobrin_add_fuzzer(${name}): no seed files (is TOBRIN_SHARED_DIR right?)")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tobrin_options)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(tobrin_fuzzers ${name})

  # The seeds are copied into the build tree: their source may be read-only, and the
  # fuzzer must never write back into it.
  set(seeds ${CMAKE_CURRENT_BINARY_DIR}/${name}-seeds)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}-seeds.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
    COMMAND ${CMAKE_COMMAND} -E copy ${ARG_CORPUS} ${seeds}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARG_CORPUS}
    COMMENT "Copying the seed corpus of ${name}"
    VERBATIM)
  add_custom_target(${name}_seeds DEPENDS ${stamp})
  add_dependencies(${name} ${name}_seeds)

  # New inputs go to the work corpus, which outlives a run; the seeds stay as copied.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  set(crashes ${CMAKE_CURRENT_BINARY_DIR}/${name}-crashes)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env
      ASAN_OPTIONS=detect_leaks=1
      UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
      sh -c "mkdir -p '${work}' '${crashes}' && exec '$<TARGET_FILE:${name}>' -max_total_time=${TOBRIN_FUZZ_SECONDS} -timeout=${TOBRIN_FUZZ_TIMEOUT} -rss_limit_mb=${TOBRIN_FUZZ_RSS_MB} -artifact_prefix='${crashes}/' -print_final_stats=1 '${work}' '${seeds}'")
  math(EXPR limit "${TOBRIN_FUZZ_SECONDS} + 120")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${limit})
endfunction()
