# Every player's keys and screens, under Xvfb with openbox and real keys (xdotool, setxkbmap),
# the game's and the editor's states read over AT-SPI (at-spi2-core, python3-pyatspi).
find_program(DBUS_RUN_SESSION_PROGRAM dbus-run-session)
find_program(OPENBOX_PROGRAM openbox)
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
find_program(SETXKBMAP_PROGRAM setxkbmap)
if(DBUS_RUN_SESSION_PROGRAM AND OPENBOX_PROGRAM AND XVFB_PROGRAM AND XDOTOOL_PROGRAM AND
   SETXKBMAP_PROGRAM)
  if(TARGET ZobrelGame)
    add_test(NAME e2e.GameKeys
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/game_keys.sh $<TARGET_FILE:ZobrelGame>)
    set_tests_properties(e2e.GameKeys PROPERTIES TIMEOUT 180)
  endif()
endif()
if(DBUS_RUN_SESSION_PROGRAM AND OPENBOX_PROGRAM AND XVFB_PROGRAM AND XDOTOOL_PROGRAM AND
   SETXKBMAP_PROGRAM AND TARGET ZobrelCustomizer)
  add_test(NAME e2e.EditorLanguage
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/editor_language.sh $<TARGET_FILE:ZobrelCustomizer>)
  set_tests_properties(e2e.EditorLanguage PROPERTIES TIMEOUT 180)
endif()
if(OPENBOX_PROGRAM AND XVFB_PROGRAM AND XDOTOOL_PROGRAM AND TARGET ZobrelGame)
  add_test(NAME e2e.SmallScreen
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/small_screen.sh $<TARGET_FILE:ZobrelGame>)
  set_tests_properties(e2e.SmallScreen PROPERTIES TIMEOUT 120)
  add_test(NAME e2e.SmallScreenScaled
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/small_screen.sh $<TARGET_FILE:ZobrelGame> 1600 1200 2)
  set_tests_properties(e2e.SmallScreenScaled PROPERTIES TIMEOUT 120)
endif()
