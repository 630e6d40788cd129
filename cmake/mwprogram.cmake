# mw_add_program(name [EXECUTABLES exe...] [LIBS lib...] [SOURCES extra.cpp...])
#
# One call in programs/<name>/CMakeLists.txt adds a whole program:
#   <name>_core   every .cpp of the folder but main.cpp and *_test.cpp (plus SOURCES):
#                 the model, dialogs and screens, linked by the program, its tests
#                 and its benchmark (bench/<name>_bench.cpp)
#   <name>        the executable, from main.cpp, on the window or headless host
#   <name>_tests  every *_test.cpp, with PROGRAM_BIN the executable's path for
#                 the tests that run it as a user would
# EXECUTABLES names further executables made from main.cpp (each gets
# MW_EXECUTABLE="<exe>" to tell itself apart); LIBS links further libraries.
function(mw_add_program name)
  cmake_parse_arguments(P "" "" "EXECUTABLES;LIBS;SOURCES" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB core CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER core EXCLUDE REGEX "/(main|[^/]*_test)\\.cpp$")
  add_library(${name}_core STATIC ${core} ${P_SOURCES})
  target_link_libraries(${name}_core PUBLIC mathlib ${P_LIBS})
  target_include_directories(${name}_core PUBLIC ${dir})

  set(executables ${name} ${P_EXECUTABLES})
  foreach(exe ${executables})
    add_executable(${exe} ${dir}/main.cpp)
    target_link_libraries(${exe} PRIVATE ${name}_core mwwindow)
    target_compile_definitions(${exe} PRIVATE MW_EXECUTABLE="${exe}")
    install(TARGETS ${exe} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()

  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name}_core mwtesting GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE PROGRAM_BIN="$<TARGET_FILE:${name}>")
    foreach(exe ${P_EXECUTABLES})
      string(TOUPPER ${exe} upper)
      target_compile_definitions(${name}_tests PRIVATE ${upper}_BIN="$<TARGET_FILE:${exe}>")
    endforeach()
    add_dependencies(${name}_tests ${executables})
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
