# Records a session, replays the recording and checks that both printed the
# same state hashes at the same frames.
#   cmake -DFIZZ=fizzworks -DMODE=autoplay|window|driver [-DSESSION=commands.jsonl] -DWORK=dir -P replay_check.cmake
# autoplay: the bot plays Processing with the cola flavour (the most random
# steps: five ingredients in any order) up to "Labeling"; window: the same
# recording played back by the desktop play loop (offscreen); driver: the
# commands in SESSION, which must all succeed.
# Included, it only defines fizz_check_replay (the whole-game playthroughs use it).

# Fails unless the replay (exit code rc2, standard output second, error
# output err2) succeeded and printed the same state hashes at the same frames
# as the recorded run's output `first`, at least `least` of them; sets n1 to
# their count.
function(fizz_check_replay first second err2 rc2 least)
  if(NOT rc2 EQUAL 0)
    message(FATAL_ERROR "the replay failed (${rc2}):\n${second}\n${err2}")
  endif()
  string(REGEX MATCHALL "hash frame [0-9]+: [0-9a-f]+" h1 "${first}")
  string(REGEX MATCHALL "hash frame [0-9]+: [0-9a-f]+" h2 "${second}")
  list(LENGTH h1 n1)
  list(LENGTH h2 n2)
  if(n1 LESS least)
    message(FATAL_ERROR "the recorded run printed only ${n1} hashes:\n${first}")
  endif()
  if(NOT h1 STREQUAL h2)
    math(EXPR last "${n1} - 1")
    foreach(i RANGE 0 ${last})
      list(GET h1 ${i} a)
      if(i LESS n2)
        list(GET h2 ${i} b)
      else()
        set(b "(nothing)")
      endif()
      if(NOT a STREQUAL b)
        message(FATAL_ERROR "the replay went another way: recorded \"${a}\", replay \"${b}\" (${n1} and ${n2} hashes)")
      endif()
    endforeach()
    message(FATAL_ERROR "the replay printed ${n2} hashes, the recorded run ${n1}")
  endif()
  set(n1 ${n1} PARENT_SCOPE)
endfunction()
if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(rec ${WORK}/recording.jsonl)
set(every 10)
if(MODE STREQUAL "autoplay" OR MODE STREQUAL "window")
  execute_process(COMMAND ${FIZZ} --autoplay --quiet --choose vanilla --until Labeling --record ${rec} --hash-every ${every}
    OUTPUT_VARIABLE first RESULT_VARIABLE rc1)
  if(MODE STREQUAL "window")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      ${FIZZ} --offscreen --quiet --replay ${rec} --hash-every ${every}
      OUTPUT_VARIABLE second ERROR_VARIABLE err2 RESULT_VARIABLE rc2)
  else()
    execute_process(COMMAND ${FIZZ} --autoplay --quiet --replay ${rec} --hash-every ${every}
      OUTPUT_VARIABLE second ERROR_VARIABLE err2 RESULT_VARIABLE rc2)
  endif()
else()
  file(WRITE ${WORK}/nothing.txt "")
  execute_process(COMMAND ${FIZZ} --driver --quiet --record ${rec} --hash-every ${every}
    INPUT_FILE ${SESSION} OUTPUT_VARIABLE replies ERROR_VARIABLE first RESULT_VARIABLE rc1)
  if(replies MATCHES "\"error\"")
    message(FATAL_ERROR "the recorded session had a command refused:\n${replies}")
  endif()
  execute_process(COMMAND ${FIZZ} --driver --quiet --replay ${rec} --hash-every ${every}
    INPUT_FILE ${WORK}/nothing.txt OUTPUT_VARIABLE unused ERROR_VARIABLE second RESULT_VARIABLE rc2)
  set(err2 "${second}")
endif()
if(NOT rc1 EQUAL 0)
  message(FATAL_ERROR "the session failed (${rc1}):\n${first}")
endif()
fizz_check_replay("${first}" "${second}" "${err2}" "${rc2}" 10)
message(STATUS "${n1} hashes alike")
