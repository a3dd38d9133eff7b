# Runs the deterministic content generators into OUT_DIR and compares every file they
# write with the committed one under SOURCE_DIR. Fails on the first difference.
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})

foreach(run
    "${GEN_LEVEL};${OUT_DIR}"
    "${GEN_STORY};${SOURCE_DIR}/tools/story/story.utf8.ini;${OUT_DIR}"
    "${GEN_PICTURES};${OUT_DIR}"
    "${GEN_SOUNDS};${OUT_DIR}"
    "${GEN_ICON};${OUT_DIR}")
  execute_process(COMMAND ${run} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator failed (${rc}): ${run}")
  endif()
endforeach()

# The English story is written under a root of its own (gen_story always writes
# Data/Other/story.ini) and compared with its place in the language folder.
set(en_root ${OUT_DIR}-en)
file(REMOVE_RECURSE ${en_root})
execute_process(COMMAND ${GEN_STORY} ${SOURCE_DIR}/tools/story/story.en.utf8.ini ${en_root}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed (${rc}): gen_story on the English story")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
  ${en_root}/Data/Other/story.ini ${SOURCE_DIR}/Data/Lang/en/Other/story.ini
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "Data/Lang/en/Other/story.ini differs from what gen_story writes; run tools/make_content.sh")
endif()

file(GLOB_RECURSE written RELATIVE ${OUT_DIR} ${OUT_DIR}/*)
list(LENGTH written count)
if(count EQUAL 0)
  message(FATAL_ERROR "the generators wrote nothing")
endif()
foreach(rel ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${OUT_DIR}/${rel} ${SOURCE_DIR}/${rel} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${rel} differs from what its generator writes; run tools/make_content.sh")
  endif()
endforeach()
message(STATUS "${count} generated files match the committed ones")
