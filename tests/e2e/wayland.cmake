# The game's (and the editor's) end-to-end run on a Wayland compositor (weston on a virtual X display, xdotool,
# ImageMagick).
find_program(WESTON weston)
if(WESTON)
  add_test(NAME e2e.GameOnWayland
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/game_wayland.sh $<TARGET_FILE:ZobrelGame>
            $<TARGET_FILE:ZobrelCustomizer>)
  set_tests_properties(e2e.GameOnWayland PROPERTIES TIMEOUT 120
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:fast_unwind_on_malloc=0")
endif()
