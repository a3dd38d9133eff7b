# Runs the route bot on the shipped content and compares its replay with the committed one.
execute_process(COMMAND ${BOT} ${OUT} WORKING_DIRECTORY ${RUN_DIR}
                RESULT_VARIABLE status ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the route bot could not reach the ending:\n${log}")
endif()
file(READ ${OUT} produced)
file(READ ${EXPECTED} committed)
if(NOT produced STREQUAL committed)
  message(FATAL_ERROR "the route bot now plays a different route; update ${EXPECTED} from ${OUT}")
endif()
