# --help and --version of both programs, without a display.
add_test(NAME e2e.CommandLine
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/command_line.sh $<TARGET_FILE:ZobrelGame>
          $<TARGET_FILE:ZobrelCustomizer>)
set_tests_properties(e2e.CommandLine PROPERTIES TIMEOUT 60
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
