# Every test runs without a display and with a private runtime folder, as Qt expects.
set(KV3_TEST_RUNTIME_DIR "${CMAKE_BINARY_DIR}/test-runtime")
file(MAKE_DIRECTORY "${KV3_TEST_RUNTIME_DIR}")
file(CHMOD "${KV3_TEST_RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# kv3_add_qtest(<name> SOURCES <files...> LIBRARIES <targets...>)
# Builds one QtTest executable and registers it with CTest under the same name.
function(kv3_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  qt_add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES})
  add_test(NAME ${name} COMMAND ${name})
  kv3_test_environment(${name})
  # A test binary that stops early (an exit() half-way, a crash) never prints its totals, so only
  # QtTest's own totals line with no failure passes. That ignores the exit code, so what the
  # sanitizers print on their way out fails the test instead.
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "Totals: [0-9]+ passed, 0 failed, "
    FAIL_REGULAR_EXPRESSION "ERROR: [A-Za-z]+Sanitizer|runtime error: ")
endfunction()

function(kv3_test_environment test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "XDG_RUNTIME_DIR=${KV3_TEST_RUNTIME_DIR}")
  # Tests that talk to the stand-in device find it here.
  if(TARGET kv3-device)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "KV3_DEVICE_TOOL=$<TARGET_FILE:kv3-device>")
  endif()
endfunction()
