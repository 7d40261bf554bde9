# A controller's button beside the same key from the keyboard, and the wake-ups the controller
# wiring costs with none, with one connected and in play.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
find_package(SDL2 REQUIRED)
zobrel_bench(zobrel_gamepad_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GamepadBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GameBenchApp.cpp
          ${CMAKE_SOURCE_DIR}/tests/platform/support/VirtualController.cpp
  LIBRARIES zobrel_shell zobrel_platform Qt6::Widgets Qt6::Test ${CMAKE_DL_LIBS})
target_include_directories(zobrel_gamepad_bench PRIVATE
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
