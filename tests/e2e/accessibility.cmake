# Both programs over AT-SPI (at-spi2-core, python3-pyatspi, dbus-run-session) under Xvfb with
# openbox, with real key presses (xdotool).
find_program(DBUS_RUN_SESSION_PROGRAM dbus-run-session)
find_program(OPENBOX_PROGRAM openbox)
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
if(DBUS_RUN_SESSION_PROGRAM AND OPENBOX_PROGRAM AND XVFB_PROGRAM AND XDOTOOL_PROGRAM AND
   TARGET ZobrelGame AND TARGET ZobrelCustomizer)
  add_test(NAME e2e.Accessibility
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/accessibility.sh $<TARGET_FILE:ZobrelGame>
                   $<TARGET_FILE:ZobrelCustomizer>)
  set_tests_properties(e2e.Accessibility PROPERTIES TIMEOUT 180)
endif()
