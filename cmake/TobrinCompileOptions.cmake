# Warning and sanitizer flags applied to every target of ours.
add_library(tobrin_options INTERFACE)
target_compile_options(tobrin_options INTERFACE -Wall -Wextra -Wpedantic)
if(TOBRIN_WERROR)
  target_compile_options(tobrin_options INTERFACE -Werror)
  # GCC 12 reports -Wrestrict inside libstdc++'s string copies at -O2 and above
  # where nothing can overlap (a known false positive of that release).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(tobrin_options INTERFACE -Wno-error=restrict)
  endif()
endif()

if(TOBRIN_SANITIZE)
  set(TOBRIN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${TOBRIN_SANITIZER_FLAGS})
  add_link_options(${TOBRIN_SANITIZER_FLAGS})
endif()

if(TOBRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TOBRIN_FUZZ needs clang (CXX=clang++)")
  endif()
  # clang 14 cannot emit the indirect-call type check for coroutine frames alongside the
  # fuzzer's coverage ("Cannot represent a difference across sections"); the rest of UBSan stays.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
