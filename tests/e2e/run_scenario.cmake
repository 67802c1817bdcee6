# Runs one scenario through veltahost and compares its transcript with the golden file.
# -DHOST=... -DCONFIG=... -DSCENARIO=... -DGOLDEN=... [-DEXPECT_EXIT=0] [-DFOLDER=...] [-DWORKDIR=...] [-DDATA=...]
# [-DSTORY=ON]
# DATA: the configuration's data root, removed first: a database an earlier build left has an older schema.
# FOLDER: an empty working folder made for the run, so files a scenario writes never meet an earlier run's.
# WORKDIR: a folder the run works in as it is, for a scenario that reads files by paths relative to it.
# The transcript is the trace (every entry), or with STORY the story veltahost tells by default.
if(NOT DEFINED EXPECT_EXIT)
  set(EXPECT_EXIT 0)
endif()
set(trace --trace)
if(STORY)
  set(trace)
endif()
if(DEFINED DATA)
  file(REMOVE_RECURSE ${DATA})
endif()
set(directory)
if(DEFINED FOLDER)
  file(REMOVE_RECURSE ${FOLDER})
  file(MAKE_DIRECTORY ${FOLDER})
  set(directory WORKING_DIRECTORY ${FOLDER})
elseif(DEFINED WORKDIR)
  set(directory WORKING_DIRECTORY ${WORKDIR})
endif()
execute_process(COMMAND ${HOST} --config ${CONFIG} ${trace} ${SCENARIO} ${directory}
  OUTPUT_VARIABLE transcript ERROR_VARIABLE errors RESULT_VARIABLE code)
file(READ ${GOLDEN} golden)
if(NOT transcript STREQUAL golden)
  get_filename_component(name ${GOLDEN} NAME)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${transcript}")
  message(FATAL_ERROR "transcript differs from ${GOLDEN}; see ${name}.actual\n${errors}")
endif()
if(NOT code EQUAL EXPECT_EXIT)
  message(FATAL_ERROR "veltahost exited with ${code}, expected ${EXPECT_EXIT}\n${errors}")
endif()
