# mw_add_program(name [COMMAND] [EXECUTABLES exe...] [LIBS lib...] [SOURCES extra.cpp...])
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
# Installed, the executables go into MW_INSTALL_PROGRAMDIR, where the start
# menu finds them; COMMAND puts them into bin instead (the start menu itself).
# In the web build (MW_WEB) each executable is <exe>.js and <exe>.wasm on the
# browser host, for the page web/CMakeLists.txt writes; there are no tests.
function(mw_add_program name)
  cmake_parse_arguments(P "COMMAND" "" "EXECUTABLES;LIBS;SOURCES" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  mw_check_program_layout(${name} ${dir})
  file(GLOB core CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER core EXCLUDE REGEX "/(main|[^/]*_test)\\.cpp$")
  add_library(${name}_core STATIC ${core} ${P_SOURCES})
  target_link_libraries(${name}_core PUBLIC mathlib ${P_LIBS})
  target_include_directories(${name}_core PUBLIC ${dir})

  set(executables ${name} ${P_EXECUTABLES})
  if(MW_WEB)
    foreach(exe ${executables})
      mw_add_webexecutable(${exe} ${dir}/main.cpp)
      target_link_libraries(${exe} PRIVATE ${name}_core)
      target_compile_definitions(${exe} PRIVATE MW_EXECUTABLE="${exe}")
    endforeach()
    return()
  endif()
  set(destination ${MW_INSTALL_PROGRAMDIR})
  if(P_COMMAND)
    set(destination ${CMAKE_INSTALL_BINDIR})
  endif()
  foreach(exe ${executables})
    add_executable(${exe} ${dir}/main.cpp)
    target_link_libraries(${exe} PRIVATE ${name}_core mwwindow)
    target_compile_definitions(${exe} PRIVATE MW_EXECUTABLE="${exe}")
    install(TARGETS ${exe} RUNTIME DESTINATION ${destination})
    # A stripped install (the package) leaves out the compiler's notes too.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${exe}>\")
    endif()")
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

# The files every program folder has (README, "Writing a program"); a folder
# without one of them stops the configuration with its name.
function(mw_check_program_layout name dir)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
  foreach(required ${name}.h ${name}.cpp main.cpp ${name}_test.cpp)
    if(NOT EXISTS ${dir}/${required})
      message(FATAL_ERROR "${folder}/${required} is missing: every program folder has ${name}.h "
        "(info, run() and the record ${name}state where it keeps one), ${name}.cpp (run()), "
        "main.cpp and ${name}_test.cpp; see \"Writing a program\" in README.md")
    endif()
  endforeach()
endfunction()

# One executable on the browser host: <exe>.js, the page's script, with the
# module (<exe>.wasm) embedded in it, so that a page opened from a folder
# fetches nothing a browser refuses; FETCHED keeps the module beside it as
# <exe>.wasm (for the benchmark that compares both). It lands in the site
# (build-web/site/) unless DESTINATION names another folder. The program
# blocks in ReadKey and Delay while the page goes on (Asyncify); the page
# reaches it through the functions exported here (web/mw.js).
function(mw_add_webexecutable exe)
  cmake_parse_arguments(W "FETCHED" "DESTINATION" "" ${ARGN})
  add_executable(${exe} ${W_UNPARSED_ARGUMENTS})
  target_link_libraries(${exe} PRIVATE mwweb)
  set_target_properties(${exe} PROPERTIES SUFFIX ".js")
  if(W_DESTINATION)
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${W_DESTINATION})
  else()
    set_property(GLOBAL APPEND PROPERTY MW_SITE_TARGETS ${exe})
  endif()
  if(NOT W_FETCHED)
    # Compiled as the script runs: a page on virtual time (a scripted run
    # under chromium --virtual-time-budget) would otherwise go on while the
    # module compiles and end before the program has run.
    target_link_options(${exe} PRIVATE -sSINGLE_FILE -sWASM_ASYNC_COMPILATION=0)
  endif()
  target_link_options(${exe} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576
    "-sASYNCIFY_IMPORTS=[\"mw_waitkey\",\"mw_yield\",\"mw_helpstart\",\"mw_helpwait\"]"
    -sALLOW_MEMORY_GROWTH -sFORCE_FILESYSTEM
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_mw_key\",\"_mw_cp437\",\"_mw_printkey\",\"_mw_screenshot\",\"_mw_film\",\"_mw_pointer\",\"_mw_buttonat\",\"_mw_pointertext\",\"_malloc\",\"_free\"]"
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"HEAP32\",\"UTF8ToString\",\"addRunDependency\",\"removeRunDependency\"]")
endfunction()

# Helper code of a program for the page's workers (the host's helpers, see
# runhelpers): the sources built twice as small WebAssembly modules of their
# own, with SIMD128 and without, both embedded in <name>.js in the site (and
# in the benchmark's pages), which the page of the program (PROGRAM) loads
# as it opens, with its workers, picking the module the browser can run. A
# module exports input, inputsize, output and piece, and may export warm
# (helper/rowhelper.cpp).
find_program(MW_NODE NAMES node nodejs)
function(mw_add_helpermodule name)
  cmake_parse_arguments(H "" "PROGRAM" "SOURCES;INCLUDES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY MW_HELPERS_${H_PROGRAM} ${name})
  set(modules "")
  foreach(variant simd scalar)
    set(t ${name}_${variant})
    add_executable(${t} ${H_SOURCES})
    target_include_directories(${t} PRIVATE ${H_INCLUDES})
    # Nothing to throw: the module imports nothing that the worker must give it.
    target_compile_options(${t} PRIVATE -O3 -ffp-contract=off -fno-exceptions)
    target_link_options(${t} PRIVATE -fno-exceptions -sDISABLE_EXCEPTION_CATCHING=1)
    if(variant STREQUAL "simd")
      target_compile_options(${t} PRIVATE -msimd128)
      target_link_options(${t} PRIVATE -msimd128)
    endif()
    target_link_options(${t} PRIVATE -O3 --no-entry -sSTANDALONE_WASM -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=0
      -sINITIAL_MEMORY=1048576 -sTOTAL_STACK=131072 -sERROR_ON_UNDEFINED_SYMBOLS=1)
    set_target_properties(${t} PROPERTIES SUFFIX ".wasm" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/helpers)
    list(APPEND modules $<TARGET_FILE:${t}>)
  endforeach()
  set(outs ${MW_SITE}/${name}.js ${CMAKE_BINARY_DIR}/bench/${name}.js)
  add_custom_command(OUTPUT ${outs}
    COMMAND ${MW_NODE} ${CMAKE_SOURCE_DIR}/web/embedhelper.js ${name} ${modules} ${outs}
    DEPENDS ${name}_simd ${name}_scalar ${CMAKE_SOURCE_DIR}/web/embedhelper.js
    COMMENT "Embedding the helper modules ${name} in ${name}.js")
  add_custom_target(${name}_helper ALL DEPENDS ${outs})
  set_property(GLOBAL APPEND PROPERTY MW_SITE_TARGETS ${name}_helper)
endfunction()
