# Both programs' start-up, memory and idle figures and the game's key figures, beside the
# smallest Qt Widgets program.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
add_executable(zobrel_minimal_qt ${CMAKE_CURRENT_LIST_DIR}/ShellMinimalQt.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/ShellChild.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/ShellWakeupChild.cpp)
zobrel_target(zobrel_minimal_qt)
target_link_libraries(zobrel_minimal_qt PRIVATE Qt6::Widgets)

add_executable(zobrel_shell_bench_game ${CMAKE_CURRENT_LIST_DIR}/ShellGameChild.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/ShellChild.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/ShellWakeupChild.cpp)
zobrel_target(zobrel_shell_bench_game)
target_link_libraries(zobrel_shell_bench_game PRIVATE zobrel_shell zobrel_platform Qt6::Widgets)

add_executable(zobrel_shell_bench_editor ${CMAKE_CURRENT_LIST_DIR}/ShellEditorChild.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/ShellChild.cpp)
zobrel_target(zobrel_shell_bench_editor)
target_link_libraries(zobrel_shell_bench_editor PRIVATE zobrel_customizer zobrel_platform
                                                        Qt6::Widgets)

zobrel_bench(zobrel_shell_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellBench.cpp ${CMAKE_CURRENT_LIST_DIR}/ShellWakeups.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GameBenchApp.cpp
  LIBRARIES zobrel_shell zobrel_platform Qt6::Widgets Qt6::Test ${XCB_LIBRARY})
# The benchmark closes its children's windows on its X server as a window manager does.
target_include_directories(zobrel_shell_bench PRIVATE ${XCB_INCLUDE_DIR})
target_compile_definitions(zobrel_shell_bench PRIVATE
  ZOBREL_MINIMAL_QT="$<TARGET_FILE:zobrel_minimal_qt>"
  ZOBREL_GAME_CHILD="$<TARGET_FILE:zobrel_shell_bench_game>"
  ZOBREL_EDITOR_CHILD="$<TARGET_FILE:zobrel_shell_bench_editor>")
add_dependencies(zobrel_shell_bench zobrel_minimal_qt zobrel_shell_bench_game
                 zobrel_shell_bench_editor)
