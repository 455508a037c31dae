# Warning set shared by every target of ours; third-party headers come in as system includes.
add_library(qm_warnings INTERFACE)
target_compile_options(qm_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wimplicit-fallthrough -Wno-missing-field-initializers
  # GCC 12 reports a false mismatch on the frames of Boost.Asio coroutines.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-mismatched-new-delete>)
if(QM_WERROR)
  target_compile_options(qm_warnings INTERFACE -Werror)
endif()

# qm_test(<name> SOURCES ... LIBS ...): one GoogleTest executable, its cases registered with CTest.
function(qm_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main qm_warnings)
  # Shared helpers as "support/<name>.hpp" (the deadlines of waiting tests among them).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()
