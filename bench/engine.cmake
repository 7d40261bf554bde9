zobrel_bench(zobrel_engine_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/EngineBench.cpp LIBRARIES zobrel_engine)
