# quiffle_library(NAME DIR DEPS...): a static library of every .cpp directly in DIR.
# quiffle_tests(NAME DEPS...): a GoogleTest executable of every .cpp in the calling folder,
# registered with CTest test by test.
include(GoogleTest)

# Precompiled headers: the outside headers that most files include, parsed once per build rather
# than once per file. quiffle_use_headers(TARGET OWNER) gives TARGET the header that OWNER, made
# by quiffle_headers(OWNER PIE|PIC HEADERS...), compiled; a header serves only code built the
# same way, so the libraries (PIC) and the test programs (PIE) each have their own.
set(QUIFFLE_COMMON_HEADERS <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory>
  <optional> <string> <string_view> <utility> <vector> <nlohmann/json.hpp> <spdlog/spdlog.h>)
# What those headers need: spdlog's and fmt's macros change their headers, and their code links.
set(QUIFFLE_COMMON_HEADER_LIBRARIES spdlog::spdlog fmt::fmt PkgConfig::NLOHMANN)

function(quiffle_headers owner kind)
  set(empty ${CMAKE_BINARY_DIR}/${owner}.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "// Only carries the precompiled header.\n")
  add_library(${owner} OBJECT ${empty})
  if(kind STREQUAL "PIE")
    set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${owner} PRIVATE -fPIE)
  endif()
  target_precompile_headers(${owner} PRIVATE ${ARGN})
  target_link_libraries(${owner} PRIVATE ${QUIFFLE_COMMON_HEADER_LIBRARIES})
endfunction()

function(quiffle_use_headers target owner)
  if(QUIFFLE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    target_link_libraries(${target} PRIVATE ${QUIFFLE_COMMON_HEADER_LIBRARIES})
  endif()
endfunction()

if(QUIFFLE_PCH AND NOT QUIFFLE_FUZZ)
  quiffle_headers(quiffle_headers PIC ${QUIFFLE_COMMON_HEADERS})
endif()

# A folder with no .cpp yet gives an interface library, so later layers can already link it.
function(quiffle_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    quiffle_use_headers(${name} quiffle_headers)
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
  quiffle_use_headers(${name} quiffle_test_headers)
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
