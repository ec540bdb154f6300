# The libFuzzer build (scripts/fuzz runs it in its own build folder).
#
# With ORVANTIX_FUZZ every library and program is compiled by clang with
# libFuzzer's coverage instrumentation, AddressSanitizer and
# UndefinedBehaviorSanitizer, and orv_fuzz() links each fuzz target with
# libFuzzer's driver instead of the corpus replay. Any report of the
# sanitizers aborts, so the fuzzer keeps the input that caused it.
option(ORVANTIX_FUZZ "Build the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(ORVANTIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORVANTIX_FUZZ needs clang as the C and C++ compiler (CC=clang CXX=clang++)")
  endif()
  if(ORVANTIX_SANITIZE)
    message(FATAL_ERROR "ORVANTIX_FUZZ brings its own sanitizers: leave ORVANTIX_SANITIZE off")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # The framework hides its base classes' Create on purpose, as the one it
  # stands in for does; clang says so for every class.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-overloaded-virtual>)
  add_link_options(-fsanitize=address,undefined)
endif()
