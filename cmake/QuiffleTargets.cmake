# quiffle_library(NAME DIR DEPS...): a static library of every .cpp directly in DIR.
# quiffle_tests(NAME DEPS...): a GoogleTest executable of every .cpp in the calling folder,
# registered with CTest test by test.
include(GoogleTest)

# A folder with no .cpp yet gives an interface library, so later layers can already link it.
function(quiffle_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARGN})
  target_compile_definitions(${name} ${scope} QUIFFLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# quiffle_bench(NAME DEPS...): a Google Benchmark program of every .cpp in the calling folder.
# Benchmarks are never run by the tests.
function(quiffle_bench name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark)
endfunction()

function(quiffle_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QUIFFLE_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    QUIFFLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(properties TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  if(QUIFFLE_SANITIZE)
    list(APPEND properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
