# Installation: the shared libraries, the programs, the headers in their include
# layout, the class registration that names the installed engine, the sample forms
# with their database, and a CMake package (find_package(Korvane)) with imported
# targets Korvane::rtl, Korvane::platform, Korvane::korvane, Korvane::daoengine (and
# Korvane::<name> for any further korvane_<name> shared library).
#
# Installed layout under the prefix:
#   bin/                      korvane-run, daoprobe, the other programs of tools/
#   <libdir>/                 libkorvane*.so and korvane-classes.reg
#   <libdir>/cmake/Korvane/   KorvaneConfig.cmake, its version file and targets file
#   include/korvane/          package headers ("data/DAOData.h", "lookup/daolkup.h" ...)
#   include/korvane/platform/ platform headers ("rtl/variant.h", "ui/controls/form.h" ...)
#   share/korvane/examples/   the sample forms and the sample database
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KORVANE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Korvane)
set(KORVANE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/korvane)

# Every target a folder defines, its subfolders included.
function(korvane_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    korvane_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Shared libraries: every korvane* shared (or loadable module) library outside the
# tests, benchmarks and examples, so libraries that join the build later are installed
# too; programs: every program of tools/ and probe/.
korvane_collect_targets(${PROJECT_SOURCE_DIR} korvane_all_targets)
set(korvane_install_libraries "")
set(korvane_install_modules "")
set(korvane_install_programs "")
foreach(t ${korvane_all_targets})
  get_target_property(type ${t} TYPE)
  get_target_property(dir ${t} SOURCE_DIR)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  if(rel MATCHES "^(tests|bench|examples)(/|$)")
    continue()
  endif()
  if(type STREQUAL "SHARED_LIBRARY" AND t MATCHES "^korvane")
    list(APPEND korvane_install_libraries ${t})
  elseif(type STREQUAL "MODULE_LIBRARY" AND t MATCHES "^korvane")
    list(APPEND korvane_install_modules ${t})
  elseif(type STREQUAL "EXECUTABLE" AND rel MATCHES "^(tools|probe)(/|$)")
    list(APPEND korvane_install_programs ${t})
  endif()
endforeach()

# Installed libraries find each other beside themselves; programs find them in the
# library folder next to bin/.
file(RELATIVE_PATH korvane_bin_to_lib
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set_target_properties(${korvane_install_libraries} ${korvane_install_modules} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(${korvane_install_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${korvane_bin_to_lib}")

install(TARGETS ${korvane_install_libraries} ${korvane_install_modules}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime)
install(TARGETS ${korvane_install_programs}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

# The class registration of the installed tree: both engine classes name the installed
# engine library by its absolute path under the final prefix (a staged install with
# DESTDIR writes the file below DESTDIR but names the prefix the package will live in).
install(CODE "
  set(korvane_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(korvane_engine \"\${korvane_prefix}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:korvane_daoengine>\")
  set(korvane_reg \"\$ENV{DESTDIR}\${korvane_prefix}/${CMAKE_INSTALL_LIBDIR}/korvane-classes.reg\")
  message(STATUS \"Installing: \${korvane_reg}\")
  file(WRITE \"\${korvane_reg}\" \"# Classes registered by the installed tree.
{00000010-0000-0010-8000-00AA006D2EA4} \${korvane_engine}
{00025E15-0000-0000-C000-000000000046} \${korvane_engine}
\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${korvane_reg}\")" COMPONENT runtime)

# Headers keep the layout they are included by: package folders at include/korvane/,
# platform folders at include/korvane/platform/. Only public headers are installed, the
# ones an application that uses the package includes:
# - the package: the headers of the units an application names (the engine and its
#   workspace, the data control, the field-bound controls, the grid, the lookup
#   controls, the package's entry points) and every package header they include;
#   what only the package's own sources include (DAODataPrivate.h, the column editor's
#   dialogs, the design-time units ...) stays in the tree;
# - the platform: every folder's headers but the window layer's internal helpers
#   (*_internal.h) and the SDL host's (programs pick a host by the platform options,
#   never by including it).
set(korvane_public_roots
  engine/Dao.h engine/DaoConst.h engine/DaoWS.h data/DAOData.h grid/DAOGrid.h
  lookup/daolkup.h package/package.h)
file(GLOB korvane_control_headers RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/controls/*.h)
list(APPEND korvane_public_roots ${korvane_control_headers})

# korvane_header_closure(out headers...): the headers with every package header they
# include ("data/DAOData.h" ...), followed through the includes.
function(korvane_header_closure out)
  set(todo ${ARGN})
  set(done "")
  while(todo)
    list(POP_FRONT todo h)
    if(h IN_LIST done)
      continue()
    endif()
    list(APPEND done ${h})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${h} lines REGEX "^#include \"")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" inc "${line}")
      if(inc MATCHES "^(engine|data|controls|grid|lookup|design|package|resources)/" AND
         EXISTS ${PROJECT_SOURCE_DIR}/${inc})
        list(APPEND todo ${inc})
      endif()
    endforeach()
  endwhile()
  set(${out} ${done} PARENT_SCOPE)
endfunction()

korvane_header_closure(korvane_public_headers ${korvane_public_roots})
foreach(h ${korvane_public_headers})
  get_filename_component(dir ${h} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${h} DESTINATION ${KORVANE_INSTALL_INCLUDEDIR}/${dir} COMPONENT development)
endforeach()
foreach(dir rtl daoengine ui host designer)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/${dir}/ DESTINATION ${KORVANE_INSTALL_INCLUDEDIR}/platform/${dir}
    COMPONENT development FILES_MATCHING PATTERN "*.h" PATTERN "*_internal.h" EXCLUDE PATTERN "sdl" EXCLUDE)
endforeach()

# The sample forms beside the sample database, as korvane-run expects them, with the
# licence of the Chinook data the database is made from.
file(GLOB korvane_sample_forms ${PROJECT_SOURCE_DIR}/examples/chinook/*.kfm)
install(FILES ${korvane_sample_forms} ${CMAKE_BINARY_DIR}/examples/chinook/chinook.db
        ${PROJECT_SOURCE_DIR}/examples/chinook/LICENSE.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane/examples/chinook COMPONENT runtime)

# The package's imported targets, written from the installed libraries: each library's
# own korvane libraries and the outside libraries its headers or its interface need.
set(korvane_targets_content "# Imported targets of the installed Korvane libraries.\n")
foreach(t ${korvane_install_libraries})
  if(t STREQUAL "korvane")
    set(name korvane)
  else()
    string(REGEX REPLACE "^korvane_" "" name ${t})
  endif()
  set(deps "")
  get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
  if(iface)
    foreach(d ${iface})
      if(d IN_LIST korvane_install_libraries)
        if(d STREQUAL "korvane")
          list(APPEND deps Korvane::korvane)
        else()
          string(REGEX REPLACE "^korvane_" "Korvane::" dep ${d})
          list(APPEND deps ${dep})
        endif()
      elseif(d MATCHES "^(Threads::Threads|SQLite::SQLite3|dl)$")
        list(APPEND deps ${d})
      endif()
    endforeach()
  endif()
  # The window layer's headers use Cairo and Pango types.
  if(t STREQUAL "korvane_platform")
    list(APPEND deps PkgConfig::KORVANE_CAIRO PkgConfig::KORVANE_PANGOCAIRO)
  endif()
  list(REMOVE_DUPLICATES deps)
  string(APPEND korvane_targets_content "
if(NOT TARGET Korvane::${name})
  add_library(Korvane::${name} SHARED IMPORTED)
  set_target_properties(Korvane::${name} PROPERTIES
    IMPORTED_LOCATION \"\${_korvane_libdir}/$<TARGET_FILE_NAME:${t}>\"
    IMPORTED_SONAME \"$<TARGET_SONAME_FILE_NAME:${t}>\"
    INTERFACE_INCLUDE_DIRECTORIES \"\${_korvane_includedir};\${_korvane_includedir}/platform\"
    INTERFACE_LINK_LIBRARIES \"${deps}\")
endif()
")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/cmake/KorvaneTargets.cmake CONTENT "${korvane_targets_content}")

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KorvaneConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cmake/KorvaneConfig.cmake
  INSTALL_DESTINATION ${KORVANE_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR KORVANE_INSTALL_INCLUDEDIR CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/KorvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES
    ${CMAKE_BINARY_DIR}/cmake/KorvaneConfig.cmake
    ${CMAKE_BINARY_DIR}/cmake/KorvaneConfigVersion.cmake
    ${CMAKE_BINARY_DIR}/cmake/KorvaneTargets.cmake
  DESTINATION ${KORVANE_INSTALL_CMAKEDIR} COMPONENT development)
