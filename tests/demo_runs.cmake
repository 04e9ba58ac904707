# Plays the built-in demo twice in an empty folder with one preference file; fails unless both
# runs exit 0 (every check held).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run first second)
  execute_process(COMMAND ${CITYGAME} --prefs ${WORK}/prefs.db --outbox ${WORK}/outbox --quiet
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${run} demo run exited ${rc}\n${out}\n${err}")
  endif()
endforeach()
