# cmake -DPROGRAM=exe -DKEYS=keyfile -DDUMP=dir -DAREA="x y w h" -DICONTOOL=mwicon -DOUTDIR=dir -DNAME=icon -P makeicon.cmake
# Runs the program headless with its icon's key script (if any) and makes
# the icons of every size from what the run left on the screen.
file(REMOVE_RECURSE ${DUMP})
file(MAKE_DIRECTORY ${DUMP})
if(PROGRAM AND EXISTS "${KEYS}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MW_HOST=headless MW_KEYS=${KEYS} MW_DUMP=${DUMP} MW_SEED=1 ${PROGRAM}
    WORKING_DIRECTORY ${DUMP} OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
endif()
execute_process(COMMAND ${ICONTOOL} ${DUMP} "${AREA}" ${OUTDIR} ${NAME} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The icons ${NAME} could not be made")
endif()
