# The generated command table's drift check fails on a change made on one side only: each case
# edits a copy of the committed table as a hand edit (or a core change not yet written out)
# would, and the check must refuse the copy. The unchanged copy must pass, so a refusal is the
# edit's.
#   cmake -DTOOL=<quor_commands_ts> -DTABLE=<commands.generated.ts> -DWORK=<dir> -P one_sided_change.cmake
file(READ ${TABLE} table)
file(MAKE_DIRECTORY ${WORK})

function(check_copy text want_ok what)
  file(WRITE ${WORK}/commands.generated.ts "${text}")
  execute_process(COMMAND ${TOOL} --check ${WORK}/commands.generated.ts RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(want_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the unchanged table failed the check (${rc})")
  elseif(NOT want_ok AND rc EQUAL 0)
    message(FATAL_ERROR "a table with ${what} passed the check")
  endif()
endfunction()

function(refused what from to)
  string(FIND "${table}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the table holds no `${from}` to edit for ${what}")
  endif()
  string(REPLACE "${from}" "${to}" changed "${table}")
  check_copy("${changed}" FALSE "${what}")
endfunction()

check_copy("${table}" TRUE "")
refused("an answer retyped" "  launch: number;" "  launch: string;")
refused("an argument renamed" "    deviceCode: string;" "    device_code: string;")
refused("an argument made optional" "    includeSnapshots: boolean;" "    includeSnapshots?: boolean;")
refused("a command dropped" "  | 'greet'\n" "")
