# Common settings for every target of the project: warnings, include root, sanitizers.
function(zobrel_target target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    # Headers alone: they are compiled, with these warnings, by the targets that include them.
    target_include_directories(${target} INTERFACE ${ZOBREL_SOURCE_ROOT})
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ZOBREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${ZOBREL_SOURCE_ROOT})
endfunction()

# The two programs. The compiler's version stamp in the .comment section tells a user nothing, so
# the binaries go without it, as Debian's own packages do.
function(zobrel_program target)
  zobrel_target(${target})
  if(CMAKE_OBJCOPY)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()

if(ZOBREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# GoogleTest executables; every test binary is registered with CTest and runs headless.
set(ZOBREL_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    LANG=C.UTF-8
    LC_ALL=C.UTF-8
    SDL_AUDIODRIVER=dummy
    XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime
    ASAN_OPTIONS=detect_leaks=1
    UBSAN_OPTIONS=print_stacktrace=1)

function(zobrel_test name)
  # OWN_MAIN: the sources bring their own main (GUI tests create the QApplication there).
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBRARIES" ${ARGN})
  find_package(GTest REQUIRED)
  # Every test process gets a home, configuration, runtime and temporary folder of its own.
  add_executable(${name} ${ARG_SOURCES} ${ZOBREL_SOURCE_ROOT}/tests/support/OwnHome.cpp)
  zobrel_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  include(GoogleTest)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/runtime)
  file(CHMOD ${CMAKE_BINARY_DIR}/runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # The environment goes through a wrapper: a list in the ENVIRONMENT property loses its form
  # under discovery before the test, and discovery itself must run headless too.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ZOBREL_TEST_ENVIRONMENT}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# A program run at build time that writes one source file of the project's data (sounds,
# pictures), which the calling folder then compiles in.
function(zobrel_data_step program)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT;COMMENT" "LIBRARIES" ${ARGN})
  add_executable(${program} ${ARG_SOURCE})
  zobrel_target(${program})
  target_link_libraries(${program} PRIVATE ${ARG_LIBRARIES})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${program} ${ARG_OUTPUT}
    DEPENDS ${program}
    COMMENT "${ARG_COMMENT}")
endfunction()
