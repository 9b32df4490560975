# The whole game, once per flavour: the bot plays from "Main Menu" through
# the five stations (those not built yet as placeholders), the drive and the
# shop, and back to "Main Menu" by the shop's home button. Each run is
# recorded and replayed; both must print the same state hashes.
#
# Included by tests/playthrough/CMakeLists.txt, this file adds the tests; run
# with -P it is the check itself:
#   cmake -DFIZZ=fizzworks -DFLAVOUR=apple -DWORK=dir -P delivery.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  set(rec ${WORK}/recording.jsonl)
  execute_process(COMMAND ${FIZZ} --autoplay --quiet --choose ${FLAVOUR} --record ${rec} --hash-every 30
    OUTPUT_VARIABLE first RESULT_VARIABLE rc1)
  if(NOT rc1 EQUAL 0)
    message(FATAL_ERROR "the playthrough failed (${rc1}):\n${first}")
  endif()
  foreach(scene "Processing" "Labeling" "bottleFilling" "Packing" "Delivery" "DeliverySubScene")
    if(NOT first MATCHES "${scene}: reached")
      message(FATAL_ERROR "the playthrough never reached \"${scene}\":\n${first}")
    endif()
  endforeach()
  if(NOT first MATCHES "DeliverySubScene: tap \"home\"" OR NOT first MATCHES "played through to \"Main Menu\"")
    message(FATAL_ERROR "the playthrough did not go home from the shop:\n${first}")
  endif()
  execute_process(COMMAND ${FIZZ} --autoplay --quiet --replay ${rec} --hash-every 30
    OUTPUT_VARIABLE second ERROR_VARIABLE err2 RESULT_VARIABLE rc2)
  include(${CMAKE_CURRENT_LIST_DIR}/../replay_check.cmake)
  fizz_check_replay("${first}" "${second}" "${err2}" "${rc2}" 100)
  message(STATUS "${FLAVOUR}: played home from the shop, ${n1} hashes alike in the replay")
  return()
endif()

foreach(flavour apple orange grapes vanilla)
  add_test(NAME playthrough_whole_game_home_${flavour}
    COMMAND ${CMAKE_COMMAND} -DFIZZ=$<TARGET_FILE:fizzworks> -DFLAVOUR=${flavour}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/whole_game_${flavour} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(playthrough_whole_game_home_${flavour} PROPERTIES LABELS playthrough TIMEOUT 600)
endforeach()
