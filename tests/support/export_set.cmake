# The ForgeExports fixture: brakmoor-forge --export of one forged set into OUT, its status and its
# output (errors too) written beside the folder as OUT.status and OUT.output for the tests to read.
file(REMOVE_RECURSE ${OUT} ${OUT}.status ${OUT}.output)
execute_process(COMMAND ${FORGE} --export ${SET} ${OUT}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
file(WRITE ${OUT}.output "${output}")
file(WRITE ${OUT}.status "${status}\n")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "brakmoor-forge --export ${SET} ended with ${status}:\n${output}")
endif()
