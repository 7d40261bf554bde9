# The editor's end-to-end run under Xvfb with real key presses.
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
if(XVFB_PROGRAM AND XDOTOOL_PROGRAM AND TARGET ZobrelCustomizer)
  add_test(NAME customizer_e2e
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/customizer_e2e.sh $<TARGET_FILE:ZobrelCustomizer>)
  set_tests_properties(customizer_e2e PROPERTIES TIMEOUT 60 RESOURCE_LOCK xvfb
                       ENVIRONMENT "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime;LANG=C.UTF-8;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
endif()
