# Both programs in a folder whose name is not UTF-8, under Xvfb with openbox (xdotool).
find_program(OPENBOX_PROGRAM openbox)
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
if(OPENBOX_PROGRAM AND XVFB_PROGRAM AND XDOTOOL_PROGRAM AND TARGET ZobrelGame
   AND TARGET ZobrelCustomizer AND TARGET zobrel_close_window)
  add_test(NAME e2e.RawFolderName
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/raw_folder.sh $<TARGET_FILE:ZobrelGame>
                   $<TARGET_FILE:ZobrelCustomizer> $<TARGET_FILE:zobrel_close_window>)
  set_tests_properties(e2e.RawFolderName PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
endif()
