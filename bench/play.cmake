zobrel_bench(zobrel_play_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayBench.cpp LIBRARIES zobrel_play)
