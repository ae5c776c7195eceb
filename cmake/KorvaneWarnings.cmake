# Warnings are errors for the project's own code; sanitizers on request.
add_library(korvane_options INTERFACE)
target_compile_options(korvane_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)
if(KORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# korvane_target(name): apply the project's options to one of its own targets.
function(korvane_target name)
  target_link_libraries(${name} PRIVATE korvane_options)
endfunction()

# korvane_test(name SOURCES... LIBS...): one GoogleTest binary registered with CTest.
function(korvane_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  korvane_target(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KORVANE_CLASS_REGISTRY=${CMAKE_BINARY_DIR}/korvane-classes.reg;KORVANE_SHARED_DATA=${CMAKE_SOURCE_DIR}/../shared/data;KORVANE_HOST=headless")
endfunction()

# korvane_package_part(name SOURCES... LIBS...): one folder of the component package as a
# static library; libkorvane.so gathers every part, and programs such as the probe link
# the parts they need directly.
set_property(GLOBAL PROPERTY KORVANE_PACKAGE_PARTS "")
function(korvane_package_part name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(korvane_pkg_${name} STATIC ${P_SOURCES})
  korvane_target(korvane_pkg_${name})
  target_include_directories(korvane_pkg_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(korvane_pkg_${name} PUBLIC korvane_rtl ${P_LIBS})
  set_property(GLOBAL APPEND PROPERTY KORVANE_PACKAGE_PARTS korvane_pkg_${name})
endfunction()
