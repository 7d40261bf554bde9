# The game for players with other needs, under Xvfb with openbox and real key presses: the discs'
# symbols in screenshots (ImageMagick), and the well as a screen reader reads it over AT-SPI.
find_program(OPENBOX_PROGRAM openbox)
find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
if(OPENBOX_PROGRAM AND XVFB_PROGRAM AND XDOTOOL_PROGRAM AND TARGET ZobrelGame)
  add_test(NAME e2e.Shapes COMMAND ${CMAKE_CURRENT_LIST_DIR}/shapes.sh $<TARGET_FILE:ZobrelGame>)
  set_tests_properties(e2e.Shapes PROPERTIES TIMEOUT 120)
endif()
