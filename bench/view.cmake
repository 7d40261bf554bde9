zobrel_bench(zobrel_view_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewBench.cpp
  LIBRARIES zobrel_view)
