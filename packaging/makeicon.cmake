# cmake -DPROGRAM=exe -DKEYS=keyfile -DDUMP=dir [-DAREA="x y w h"] -DICONTOOL=mwicon -DOUTS=SIZE:icon.png,... -P makeicon.cmake
# Runs the program headless with its icon's key script (if any) and makes
# the icon in each size from what the run left on the screen.
file(REMOVE_RECURSE ${DUMP})
file(MAKE_DIRECTORY ${DUMP})
if(PROGRAM AND EXISTS "${KEYS}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MW_HOST=headless MW_KEYS=${KEYS} MW_DUMP=${DUMP} MW_SEED=1 ${PROGRAM}
    WORKING_DIRECTORY ${DUMP} OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
endif()
string(REPLACE "," ";" outs "${OUTS}")
execute_process(COMMAND ${ICONTOOL} ${DUMP} "${AREA}" ${outs} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The icons ${OUTS} could not be made")
endif()
