# Helpers shared by every folder: one library per folder from the sources it
# holds, and one test program per folder from its tests/ folder.

set(SHUTTLE_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 at -O3 reports impossible sizes inside inlined std::string and
  # std::vector code (false positives of its flow analysis).
  list(APPEND SHUTTLE_WARNINGS -Wno-restrict -Wno-stringop-overflow)
endif()
if(SHUTTLE_WERROR)
  list(APPEND SHUTTLE_WARNINGS -Werror)
endif()

# shuttle_library(<target> DEPS <targets...> [SUBDIRS <folders...>])
# Builds every .cpp in the calling folder (and in the named sub-folders) into a
# static library.
function(shuttle_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub ${ARG_SUBDIRS})
    file(GLOB sub_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
    list(APPEND sources ${sub_sources})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${SHUTTLE_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# shuttle_tests(<target> DEPS <targets...> [SUBDIRS <folders...>])
# Builds every .cpp in the calling folder's tests/ (and in tests/<folder> for
# each named sub-folder) into one GoogleTest program.
function(shuttle_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  foreach(sub ${ARG_SUBDIRS})
    file(GLOB sub_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/${sub}/*.cpp")
    list(APPEND sources ${sub_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${SHUTTLE_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    SHUTTLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SHUTTLE_TEST_DATA_DIR="${SHUTTLE_DATA_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  # The tests' environment, set on every discovered test once the discovery's own list is read.
  # (Handed to gtest_discover_tests, a list of variables loses all but the first: its ";" splits
  # the property's value into stray property names.)
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(WRITE "${environment_file}"
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT\n"
    "    \"SHUTTLE_DATA_DIR=${SHUTTLE_DATA_DIR};SHUTTLE_SOURCE_DIR=${PROJECT_SOURCE_DIR};SHUTTLE_PERSISTENT_DIR=${CMAKE_BINARY_DIR}/test-persistent\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
endfunction()

# shuttle_benchmark(<name> <source> DEPS <targets...>)
function(shuttle_benchmark name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${SHUTTLE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
