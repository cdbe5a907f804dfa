# zyvant_library(<target> LINKS <targets...>)
#
# A deliverable library: sources under src/, public headers under
# include/<target>/, tests under tests/ built into one executable
# <target>_tests that sees the library only through its public headers.
function(zyvant_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c)
  if(NOT sources)
    # A library that so far holds only plain records in its headers.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  zyvant_tests(${name})
endfunction()

# zyvant_tests(<target>): the target's GoogleTest executable, registered with
# CTest and labelled with the target name.
function(zyvant_tests name)
  if(NOT ZYVANT_TESTS)
    return()
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  # GoogleTest's assertion macros expand to if/else; an assertion under an
  # unbraced if or for draws this warning without any ambiguity in meaning.
  target_compile_options(${name}_tests PRIVATE -Wno-dangling-else)
  target_link_libraries(${name}_tests PRIVATE ${name} GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name}_tests PRIVATE
    ZYVANT_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name}_tests
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${name})
endfunction()
