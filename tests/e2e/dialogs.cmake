# The editor's dialogs and the game's About box used from the keyboard, under Xvfb with the
# openbox window manager (xdotool, xprop, ImageMagick).
find_program(OPENBOX_PROGRAM openbox)
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
if(OPENBOX_PROGRAM AND XVFB_PROGRAM AND XDOTOOL_PROGRAM)
  if(TARGET ZobrelCustomizer)
    add_test(NAME e2e.EditorDialogs
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/editor_dialogs.sh $<TARGET_FILE:ZobrelCustomizer>)
    set_tests_properties(e2e.EditorDialogs PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
    add_test(NAME e2e.EditorKeyboard
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/editor_keyboard.sh $<TARGET_FILE:ZobrelCustomizer>)
    set_tests_properties(e2e.EditorKeyboard PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
    # Fills the clipboard with xclip.
    find_program(XCLIP_PROGRAM xclip)
    if(XCLIP_PROGRAM)
      add_test(NAME e2e.EditorEdges
               COMMAND ${CMAKE_CURRENT_LIST_DIR}/editor_edges.sh $<TARGET_FILE:ZobrelCustomizer>)
      set_tests_properties(e2e.EditorEdges PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
    endif()
  endif()
  if(TARGET ZobrelGame)
    add_test(NAME e2e.GameAboutBox
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/game_about.sh $<TARGET_FILE:ZobrelGame>)
    set_tests_properties(e2e.GameAboutBox PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
  endif()
endif()
