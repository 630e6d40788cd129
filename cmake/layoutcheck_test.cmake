# The check of a program folder's files, on a made-up program "sample" in
# WORK: complete, the folder passes; without each required file in turn the
# configuration stops and names that file.
#   cmake -DWORK=dir -P layoutcheck_test.cmake
set(required sample.h sample.cpp main.cpp sample_test.cpp)
set(project ${WORK}/project)
file(REMOVE_RECURSE ${project})
file(MAKE_DIRECTORY ${project}/programs/sample)
file(WRITE ${project}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.20)\nproject(layoutcheck NONE)\n"
  "include(${CMAKE_CURRENT_LIST_DIR}/mwprogram.cmake)\n"
  "mw_check_program_layout(sample \${CMAKE_SOURCE_DIR}/programs/sample)\n")

function(configure result output)
  file(REMOVE_RECURSE ${project}/build)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

foreach(f ${required})
  file(WRITE ${project}/programs/sample/${f} "")
endforeach()
configure(code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "a complete folder was refused:\n${out}")
endif()

foreach(missing ${required})
  file(REMOVE ${project}/programs/sample/${missing})
  configure(code out)
  string(REPLACE "\n" " " out "${out}")
  string(REGEX REPLACE " +" " " out "${out}")
  if(code EQUAL 0 OR NOT out MATCHES "programs/sample/${missing} is missing")
    message(FATAL_ERROR "without ${missing}: exit code ${code}, and it said:\n${out}")
  endif()
  file(WRITE ${project}/programs/sample/${missing} "")
endforeach()
file(REMOVE_RECURSE ${project})
