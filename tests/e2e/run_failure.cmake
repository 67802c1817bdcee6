# Runs veltahost where it must fail: the exit code and a line of its output are checked.
# -DHOST=... -DCONFIG=... -DSCENARIO=... -DEXPECT_EXIT=n -DEXPECT_TEXT=...
execute_process(COMMAND ${HOST} --config ${CONFIG} --trace ${SCENARIO}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE code)
string(FIND "${output}${errors}" "${EXPECT_TEXT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "veltahost did not say \"${EXPECT_TEXT}\":\n${output}${errors}")
endif()
if(NOT code EQUAL EXPECT_EXIT)
  message(FATAL_ERROR "veltahost exited with ${code}, expected ${EXPECT_EXIT}\n${output}${errors}")
endif()
