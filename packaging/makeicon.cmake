# cmake -DPROGRAM=exe -DKEYS=keyfile -DDUMP=dir -DICONTOOL=mwicon -DOUT=icon.png [-DSIZE=64] -P makeicon.cmake
# Runs the program headless with its icon's key script (if any) and shrinks
# the last picture it left into the icon.
file(REMOVE_RECURSE ${DUMP})
file(MAKE_DIRECTORY ${DUMP})
if(PROGRAM AND EXISTS "${KEYS}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MW_HOST=headless MW_KEYS=${KEYS} MW_DUMP=${DUMP} MW_SEED=1 ${PROGRAM}
    WORKING_DIRECTORY ${DUMP} OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
endif()
if(NOT SIZE)
  set(SIZE 64)
endif()
execute_process(COMMAND ${ICONTOOL} ${DUMP} ${OUT} ${SIZE} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The icon ${OUT} could not be made")
endif()
