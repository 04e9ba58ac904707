# Plays tests/scripts/idle_city.play (ten minutes idle in scene 2) once with a fresh preference
# file; fails unless the run exits 0 (every check held).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CITYGAME} --script ${SCRIPT} --max-seconds 700 --prefs ${WORK}/prefs.db
                        --outbox ${WORK}/outbox --quiet
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the idle city run exited ${rc}\n${out}\n${err}")
endif()
