# bottleFilling: the bot plays from "Main Menu" through "Processing" and
# "Labeling" into "bottleFilling", fills the three sets by the hint, drops a
# cap onto each bottle as it stands under the dispenser (its script), presses
# the completion button and comes back to "LevelSelection" with "Packing"
# open (it then opens it: reaching "Packing" means the station ended and its
# completion unlocked the next one). Once per flavour colour family: a fruit
# and the cola.
set(FIZZ_FILLING_FOUR_CAPS "")
foreach(i 1 2 3 4)
  string(APPEND FIZZ_FILLING_FOUR_CAPS "bottleFilling: tap \"Cap Dispenser\".*")
endforeach()
foreach(flavour apple vanilla)
  add_test(NAME playthrough_filling_${flavour} COMMAND fizzworks --autoplay --choose ${flavour} --until Packing)
  set_tests_properties(playthrough_filling_${flavour} PROPERTIES LABELS playthrough TIMEOUT 300
    PASS_REGULAR_EXPRESSION
    "Labeling: tap \"Next Button\".*bottleFilling: reached.*${FIZZ_FILLING_FOUR_CAPS}bottleFilling: tap \"Next Button\".*LevelSelection: reached.*reached \"Packing\"")
endforeach()
