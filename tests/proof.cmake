# Proof that the program is fast and loses nothing: fault tests, benchmarks
# of the whole program, and fuzz targets. Included from tests/CMakeLists.txt.

# A process killed while it rewrites CONFIG.SYS, full disks, pipes and
# other odd files in the store's way.
add_executable(fault_store_tests fault_store_test.cpp)
target_link_libraries(fault_store_tests PRIVATE qarn_store GTest::gtest GTest::gtest_main)
target_compile_definitions(fault_store_tests PRIVATE QARN_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
gtest_discover_tests(fault_store_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)

find_package(benchmark QUIET)

if(QARN_BUILD_GUI)
  # The whole program on start-up files that are binary, huge, a folder, a
  # pipe, unreadable or gone, and on a disk that fills up.
  add_executable(fault_app_tests fault_main.cpp qarn_fixture.cpp fault_app_test.cpp)
  target_link_libraries(fault_app_tests PRIVATE qarn_core GTest::gtest GTest::gmock)
  target_compile_definitions(fault_app_tests PRIVATE QARN_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
  add_custom_command(TARGET fault_app_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${PROJECT_SOURCE_DIR}/res/QARN.HLP $<TARGET_FILE_DIR:fault_app_tests>/QARN.HLP)
  gtest_discover_tests(fault_app_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)

  # Start-up and the main Save, measured (bench/run runs them).
  if(benchmark_FOUND)
    add_executable(app_bench ${PROJECT_SOURCE_DIR}/bench/app_bench.cpp)
    target_link_libraries(app_bench PRIVATE qarn_core benchmark::benchmark)
    target_link_options(app_bench PRIVATE -Wl,--wrap=rename,--wrap=renameat,--wrap=fsync)  # counts replaces and flushes
    add_custom_command(TARGET app_bench POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
              ${PROJECT_SOURCE_DIR}/res/QARN.HLP $<TARGET_FILE_DIR:app_bench>/QARN.HLP)
    target_compile_definitions(app_bench PRIVATE QARN_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
  endif()
endif()

# The benchmarks still run and still agree with sed: one short round each.
if(benchmark_FOUND)
  add_test(NAME bench_store_smoke
    COMMAND store_bench --benchmark_filter=/100/ --benchmark_min_time=0.001)
  set_tests_properties(bench_store_smoke PROPERTIES FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" TIMEOUT 120)
  add_test(NAME bench_check_smoke COMMAND check_bench --benchmark_filter=/100/ --benchmark_min_time=0.001)
  set_tests_properties(bench_check_smoke PROPERTIES FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" TIMEOUT 120)
  if(TARGET app_bench)
    add_test(NAME bench_app_smoke COMMAND app_bench --benchmark_filter=/sample --benchmark_min_time=0.001)
    set_tests_properties(bench_app_smoke PROPERTIES FAIL_REGULAR_EXPRESSION "ERROR OCCURRED"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  endif()
endif()

# libFuzzer targets: configure with clang++ and -DQARN_FUZZ=ON (scripts/test
# does, with the sanitizers). The seed corpus runs as a test; each target
# also fuzzes for QARN_FUZZ_SECONDS on a scratch copy of its corpus.
option(QARN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(QARN_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs in the tests")
if(QARN_FUZZ)
  set(fuzz_targets store_fuzz)
  add_executable(store_fuzz fuzz/store_fuzz.cpp)
  target_link_libraries(store_fuzz PRIVATE qarn_store)
  if(QARN_BUILD_GUI)
    list(APPEND fuzz_targets pages_fuzz)
    add_executable(pages_fuzz fuzz/pages_fuzz.cpp)
    target_link_libraries(pages_fuzz PRIVATE qarn_core)
  endif()
  foreach(target IN LISTS fuzz_targets)
    string(REPLACE "_fuzz" "" name ${target})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
    file(GLOB seeds CONFIGURE_DEPENDS ${corpus}/*)
    add_test(NAME fuzz_${name}_seeds COMMAND ${target} ${seeds})
    add_test(NAME fuzz_${name}_run
      COMMAND ${CMAKE_COMMAND} -E env QARN_FUZZ_TARGET=$<TARGET_FILE:${target}>
              QARN_FUZZ_CORPUS=${corpus} QARN_FUZZ_SECONDS=${QARN_FUZZ_SECONDS}
              ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run.sh)
    set_tests_properties(fuzz_${name}_seeds fuzz_${name}_run PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS fuzz TIMEOUT 600)
  endforeach()
endif()
