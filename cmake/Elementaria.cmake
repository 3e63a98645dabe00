# Shared build helpers: warnings, sanitizers, folder discovery, library and test declarations.

set(EL_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 reports string concatenation in libstdc++ as overlapping copies (GCC bug 105651).
  list(APPEND EL_WARNINGS -Wno-restrict)
endif()
if(EL_WERROR)
  list(APPEND EL_WARNINGS -Werror)
endif()

if(EL_SANITIZE)
  add_compile_options(-fsanitize=${EL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${EL_SANITIZE})
endif()
if(EL_BUILD_FUZZ)
  # Coverage feedback for every library a harness links; only the harnesses get libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
  # clang 14 cannot emit the function-type check's prologue on coroutines split under coverage
  # counters ("Cannot represent a difference across sections"); the other checks stay.
  add_compile_options(-fno-sanitize=function)
endif()

# Adds every child folder of DIR that has a CMakeLists.txt (and, with RECURSE, their children too,
# stopping at the first CMakeLists.txt on each branch).
function(el_add_subdirectories DIR)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  set(base ${CMAKE_CURRENT_SOURCE_DIR}/${DIR})
  if(EXISTS ${base}/CMakeLists.txt AND NOT "${DIR}" STREQUAL "tests" AND NOT "${DIR}" STREQUAL "bench")
    add_subdirectory(${DIR})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${base}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child})
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
        add_subdirectory(${child})
      elseif(ARG_RECURSE OR "${DIR}" MATCHES "^(platform|crafting|shell|home|explore|services|ads|tools)$")
        el_add_subdirectories(${child} RECURSE)
      endif()
    endif()
  endforeach()
endfunction()

# el_library(NAME SOURCES... [DEPS targets...])
# A static library whose include root is the repository root, so code includes "platform/core/log.h".
function(el_library NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${NAME} STATIC ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${NAME} PRIVATE ${EL_WARNINGS})
  target_link_libraries(${NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# The shared main of every test program sets the headless SDL drivers and the tree's folders.
function(el_test_main_library)
  if(TARGET el_test_main)
    return()
  endif()
  add_library(el_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_compile_definitions(el_test_main PRIVATE EL_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                  EL_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(el_test_main PUBLIC GTest::gtest GTest::gmock)
endfunction()

# el_test(NAME SOURCES... [DEPS targets...] [THREADS])
# One GoogleTest program; THREADS labels its cases "threads" so the ThreadSanitizer pass runs them too.
function(el_test NAME)
  cmake_parse_arguments(ARG "THREADS" "" "SOURCES;DEPS" ${ARGN})
  el_test_main_library()
  add_executable(${NAME} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${NAME} PRIVATE ${EL_WARNINGS})
  target_link_libraries(${NAME} PRIVATE ${ARG_DEPS} el_test_main)
  # One label per program (a list would be taken apart by the property call).
  set(labels unit)
  if(ARG_THREADS)
    set(labels threads)
  endif()
  gtest_discover_tests(${NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()

# el_bench(NAME SOURCES... [DEPS targets...])
function(el_bench NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${NAME} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${NAME} PRIVATE ${EL_WARNINGS})
  target_link_libraries(${NAME} PRIVATE ${ARG_DEPS})
endfunction()

# el_fuzzer(NAME SOURCES... [DEPS targets...])
# One libFuzzer harness, fuzz_NAME, run by scripts/fuzz on fuzz/corpus/NAME.
function(el_fuzzer NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${NAME} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(fuzz_${NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(fuzz_${NAME} PRIVATE ${EL_WARNINGS})
  target_link_libraries(fuzz_${NAME} PRIVATE ${ARG_DEPS})
  target_link_options(fuzz_${NAME} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers fuzz_${NAME})
endfunction()
