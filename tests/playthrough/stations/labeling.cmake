# Labeling: the bot plays from "Main Menu" through "Processing" and
# "Labeling" by the hint and comes back to "LevelSelection" with
# "bottleFilling" open (it then opens it: reaching "bottleFilling" means the
# station ended and its completion unlocked the next one).
add_test(NAME playthrough_labeling COMMAND fizzworks --autoplay --until bottleFilling)
set_tests_properties(playthrough_labeling PROPERTIES LABELS playthrough TIMEOUT 300
  PASS_REGULAR_EXPRESSION "Labeling: tap \"Next Button\".*LevelSelection: reached.*reached \"bottleFilling\"")
