# Copies the event program into a folder once per name it answers to (its --names),
# removing copies of names it no longer knows. With STRIP the copies lose their debugging
# sections: a dozen copies of the full program would weigh a hundred megabytes.
#   cmake -DPROGRAM=<wellog_event> -DOUT=<folder> -DSUFFIX=<.exe or empty> [-DSTRIP=<strip>] -DSTAMP=<file>
#         -P stage_programs.cmake

execute_process(COMMAND ${PROGRAM} --names OUTPUT_VARIABLE names RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --names failed: ${failed}")
endif()
string(REGEX REPLACE "\n$" "" names "${names}")
string(REPLACE "\n" ";" names "${names}")
file(MAKE_DIRECTORY ${OUT})
set(source ${PROGRAM})
if(STRIP AND EXISTS ${STRIP})
  set(source ${STAMP}.program${SUFFIX})
  file(COPY_FILE ${PROGRAM} ${source})
  execute_process(COMMAND ${STRIP} --strip-unneeded ${source} RESULT_VARIABLE failed)
  if(failed)
    set(source ${PROGRAM})
  endif()
endif()
file(GLOB old ${OUT}/*)
set(wanted)
foreach(name IN LISTS names)
  list(APPEND wanted ${OUT}/${name}${SUFFIX})
  file(COPY_FILE ${source} ${OUT}/${name}${SUFFIX} ONLY_IF_DIFFERENT)
  file(CHMOD ${OUT}/${name}${SUFFIX} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endforeach()
if(old)
  list(REMOVE_ITEM old ${wanted})
  if(old)
    file(REMOVE ${old})
  endif()
endif()
file(TOUCH ${STAMP})
