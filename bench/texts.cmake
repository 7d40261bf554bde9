# LoadTextTable against a floor of reading the pack once.
zobrel_bench(zobrel_texts_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextsBench.cpp LIBRARIES zobrel_texts)
