# The text table and the editor's Save, each against a floor measured in the same run.
zobrel_bench(zobrel_texts_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextsBench.cpp LIBRARIES zobrel_texts)
