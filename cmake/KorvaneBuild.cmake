# The project's build functions: the options every target of the project gets
# (warnings are errors, sanitizers on request) and the functions the folders declare
# their targets with (korvane_target, korvane_test, korvane_package_part,
# korvane_design_part, korvane_gather).
add_library(korvane_options INTERFACE)
target_compile_options(korvane_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)
# Release builds optimise as RelWithDebInfo builds do (-O2, after CMake's -O3 on the
# command line), the level the suite has always been tested at, only without debug info.
target_compile_options(korvane_options INTERFACE $<$<CONFIG:Release>:-O2>)
if(KORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# korvane_target(name): apply the project's options to one of its own targets.
function(korvane_target name)
  target_link_libraries(${name} PRIVATE korvane_options)
endfunction()

# korvane_test(name SOURCES... LIBS...): one GoogleTest binary registered with CTest.
# Every test program links korvane_test_environment (tests/CMakeLists.txt), which sets
# KORVANE_CLASS_REGISTRY (the build tree's class registration), KORVANE_TEST_DATA (the
# tree's fixture folder, tests/data), KORVANE_TEST_CHINOOK (the Chinook database built
# from the examples' script) and KORVANE_HOST=headless as defaults. The paths are
# compiled into that one object only, so the tests' own sources never depend on them.
function(korvane_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  korvane_target(${name})
  # Helpers shared by several test folders: "support/step_driver.h".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE korvane_test_environment)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # Tests reach the engine through the registration file, which names its library.
  add_dependencies(${name} korvane_daoengine)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# korvane_part_library(target list base_libs SOURCES... LIBS...): the static library a
# package or design part is, listed in the global property list for its shared library
# to gather; it links base_libs, then LIBS.
function(korvane_part_library target list base_libs)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${P_SOURCES})
  korvane_target(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${base_libs} ${P_LIBS})
  set_property(GLOBAL APPEND PROPERTY ${list} ${target})
endfunction()

# korvane_package_part(name SOURCES... LIBS...): one folder of the component package as a
# static library; libkorvane.so gathers every part. LIBS names the other parts the part
# needs (korvane_pkg_data ...) plainly, as the platform's parts do: a test or program
# that links one part gets those too, and libkorvane.so, which takes every part whole
# first, pulls nothing twice. Design parts name no package part (libkorvane_design.so
# must reach the run-time package through libkorvane.so, never a second copy).
set_property(GLOBAL PROPERTY KORVANE_PACKAGE_PARTS "")
function(korvane_package_part name)
  korvane_part_library(korvane_pkg_${name} KORVANE_PACKAGE_PARTS korvane_rtl ${ARGN})
endfunction()

# korvane_design_part(name SOURCES... LIBS...): design-time code of a package folder
# (property editors, editor dialogs, registration) as a static library that only the
# design-time package libkorvane_design.so gathers, so programs that run forms never
# carry it. Like package parts it names no other package part: libkorvane_design.so
# links the run-time package, tests link the parts they need.
set_property(GLOBAL PROPERTY KORVANE_DESIGN_PARTS "")
function(korvane_design_part name)
  korvane_part_library(korvane_dsgn_${name} KORVANE_DESIGN_PARTS "korvane_rtl;korvane_designer" ${ARGN})
endfunction()

# korvane_gather(target parts...): put every object of the static parts into a shared
# library (whole archives), and link the parts normally after that so their own
# dependencies (Cairo, SQLite ...) follow; nothing is pulled twice since every symbol
# is already defined by then.
function(korvane_gather target)
  set(files "")
  foreach(p ${ARGN})
    list(APPEND files "$<TARGET_FILE:${p}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${ARGN})
  add_dependencies(${target} ${ARGN})
endfunction()
