# libFuzzer targets (-DKORVANE_FUZZ=ON, clang). Every library of the build carries
# libFuzzer's coverage instrumentation and the sanitizers, so a target's fuzzing is
# guided by the code under test and not by its harness alone; only the fuzz programs
# link libFuzzer itself. The targets are listed, with their seed folders and options,
# in fuzz-targets.txt of the build folder: scripts/test --fuzz builds them (target
# korvane_fuzzers) and runs each in turn.
if(KORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(korvane_fuzzers)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")
endif()

# korvane_fuzz_target(name SEEDS folder SOURCES... LIBS... [OPTIONS libFuzzer options...]):
# one fuzz program and its seed corpus kept in the source tree. Nothing without KORVANE_FUZZ.
function(korvane_fuzz_target name)
  if(NOT KORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS;OPTIONS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  korvane_target(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_dependencies(korvane_fuzzers ${name})
  string(JOIN " " options ${F_OPTIONS})
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${name}\t${F_SEEDS}\t${options}\n")
endfunction()
