# The game's end-to-end run under a virtual X display (xvfb-run, xdotool, ImageMagick).

add_test(NAME e2e.Game
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/game.sh $<TARGET_FILE:ZobrelGame>
          $<TARGET_FILE:zobrel_close_window>)
set_tests_properties(e2e.Game PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb
  ENVIRONMENT "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")

# The About box's frame under a window manager: fixed size, no minimise or maximise.
add_test(NAME e2e.AboutFrame
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/about_frame.sh $<TARGET_FILE:ZobrelGame>
          $<TARGET_FILE:zobrel_close_window>)
set_tests_properties(e2e.AboutFrame PROPERTIES TIMEOUT 120
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
