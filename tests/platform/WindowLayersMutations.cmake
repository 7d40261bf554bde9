# Run with cmake -DWINDOWS_DIR=<platform/windows> -DCHECK=<WindowLayers.cmake> -DWORK=<folder>
# -DCXX=<compiler> -DNM=<nm> -P WindowLayersMutations.cmake: the layers check passes on a copy of
# the folder and fails on each way a file of the lowest layer may reach one above: an include from
# the root, in angle brackets or from beside it, and a function declared locally.

function(run_check folder expect_failure label)
  execute_process(COMMAND ${CMAKE_COMMAND} -DWINDOWS_DIR=${folder} ${ARGN} -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_failure AND status EQUAL 0)
    message(SEND_ERROR "the layers check passed ${label}")
  elseif(NOT expect_failure AND NOT status EQUAL 0)
    message(SEND_ERROR "the layers check failed ${label}:\n${out}")
  endif()
endfunction()

cmake_policy(VERSION 3.25)
include(${WINDOWS_DIR}/Layers.cmake)
list(GET zobrel_windows_layers 0 lowest)
list(GET zobrel_windows_layers -1 highest)
list(FILTER zobrel_windows_${lowest} INCLUDE REGEX "\\.cpp$")
list(GET zobrel_windows_${lowest} 0 low_file)
list(FILTER zobrel_windows_${highest} INCLUDE REGEX "\\.h$")
list(GET zobrel_windows_${highest} 0 high_header)
get_filename_component(high_name ${high_header} NAME)

file(REMOVE_RECURSE ${WORK})
file(COPY ${WINDOWS_DIR}/ DESTINATION ${WORK}/copy)
run_check(${WORK}/copy FALSE "on the folder as it is")
file(READ ${WINDOWS_DIR}/${low_file} original)
foreach(form "#include \"platform/windows/${high_header}\"" "#include <platform/windows/${high_header}>"
        "#include \"${high_name}\"" "  #  include \"../../${high_header}\"")
  file(WRITE ${WORK}/copy/${low_file} "${form}\n${original}")
  run_check(${WORK}/copy TRUE "with ${low_file} given: ${form}")
endforeach()

# Two layers of one file each, the lower calling a function of the upper through a declaration
# of its own.
file(MAKE_DIRECTORY ${WORK}/declared)
file(WRITE ${WORK}/declared/Layers.cmake
     "set(zobrel_windows_layers low high)\nset(zobrel_windows_low Low.cpp)\n"
     "set(zobrel_windows_high High.cpp)\n")
file(WRITE ${WORK}/declared/High.cpp "int Upper() { return 1; }\n")
file(WRITE ${WORK}/declared/Low.cpp "int Upper();\nint Lower() { return Upper() + 1; }\n")
foreach(name Low High)
  execute_process(COMMAND ${CXX} -c ${WORK}/declared/${name}.cpp -o ${WORK}/${name}.cpp.o
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not compile ${name}.cpp")
  endif()
endforeach()
run_check(${WORK}/declared TRUE "with a function of the layer above declared locally"
          "-DOBJECTS=${WORK}/Low.cpp.o|${WORK}/High.cpp.o" -DNM=${NM})
file(WRITE ${WORK}/declared/Layers.cmake
     "set(zobrel_windows_layers high low)\nset(zobrel_windows_low Low.cpp)\n"
     "set(zobrel_windows_high High.cpp)\n")
run_check(${WORK}/declared FALSE "with the function's layer below"
          "-DOBJECTS=${WORK}/Low.cpp.o|${WORK}/High.cpp.o" -DNM=${NM})

# A file out of its layer's folder belongs to no layer.
file(REMOVE_RECURSE ${WORK}/copy)
file(COPY ${WINDOWS_DIR}/ DESTINATION ${WORK}/copy)
get_filename_component(low_name ${low_file} NAME)
file(RENAME ${WORK}/copy/${low_file} ${WORK}/copy/${low_name})
run_check(${WORK}/copy TRUE "with ${low_name} moved out of its layer's folder")
