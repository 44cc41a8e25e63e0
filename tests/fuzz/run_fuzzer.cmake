# Runs one fuzz target for a bounded time. New inputs it finds go to a fresh folder in the
# build, never into the checked-in corpus, which it only reads.
set(found ${WORK}/${NAME}-found)
file(REMOVE_RECURSE ${found})
file(MAKE_DIRECTORY ${found})
# -timeout: an input that takes this long is a finding of its own (a hang). -rss_limit_mb:
# runaway memory is one too. The limits leave room for a machine loaded far beyond its cores.
execute_process(
  COMMAND ${FUZZER} ${found} ${CORPUS} -max_total_time=${SECONDS} -timeout=60 -rss_limit_mb=2048
          -max_len=65536 -print_final_stats=1 -artifact_prefix=${WORK}/${NAME}-
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz target ${NAME} found a fault (exit ${rc}); the input is in ${WORK}/${NAME}-*")
endif()
