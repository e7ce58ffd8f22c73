# One acceptance run: a fresh persistent folder, `shuttle run` with the script and the expect file,
# and, when asked, a text the saved settings must hold afterwards.
#   -DSHUTTLE=<program> -DSCRIPT=<json> -DEXPECT=<file> -DSECONDS=<n> -DPERSISTENT=<folder>
#   [-DEXTRA=<;-separated options>] [-DCHECK_FILE=<name in the folder>] [-DCHECK_TEXT=<text>]
file(REMOVE_RECURSE "${PERSISTENT}")
file(MAKE_DIRECTORY "${PERSISTENT}")
execute_process(
  COMMAND "${SHUTTLE}" run --script "${SCRIPT}" --expect "${EXPECT}" --strict --quiet --max-seconds ${SECONDS}
          --persistent "${PERSISTENT}" ${EXTRA}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "shuttle run ended with status ${status}")
endif()
if(CHECK_FILE)
  if(NOT EXISTS "${PERSISTENT}/${CHECK_FILE}")
    message(FATAL_ERROR "${CHECK_FILE} was not written")
  endif()
  file(READ "${PERSISTENT}/${CHECK_FILE}" content)
  string(REGEX REPLACE "[ \t\r\n]" "" compact "${content}")
  string(FIND "${compact}" "${CHECK_TEXT}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${CHECK_FILE} does not hold ${CHECK_TEXT}: ${content}")
  endif()
endif()
