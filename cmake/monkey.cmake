# Monkey runs over every program of programs/catalogue.txt that this build
# makes, and the start menu: one test each, in the sanitizer build, so a new
# program is covered the moment it is built. MW_MONKEY_RUNS sets the number of
# key scripts per program at test time (a few for CI, hundreds for a hunt).

function(mw_add_monkey_runs)
  if(NOT MW_SANITIZE)
    return()
  endif()
  set(targets launcher)
  foreach(i IN LISTS MW_CATALOGUE)
    list(APPEND targets ${MW_CATALOGUE_${i}_EXE})
  endforeach()
  foreach(exe IN LISTS targets)
    if(TARGET ${exe})
      add_test(NAME monkey.${exe} COMMAND monkey $<TARGET_FILE:${exe}>)
      set_tests_properties(monkey.${exe} PROPERTIES LABELS monkey TIMEOUT 3600)
    endif()
  endforeach()
endfunction()
