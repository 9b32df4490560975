# Packing: the bot plays from "Main Menu" through "Processing", "Labeling"
# and "bottleFilling" (which bring the kept bottle rack), then repairs the
# packing machine, packs the three sets, loads them into the truck, shuts
# both doors by the hint and presses the completion button (its script
# drags the sets and taps the button, which come without a hint); reaching
# "Delivery" means the station ended and unlocked it.
add_test(NAME playthrough_packing COMMAND fizzworks --autoplay --until Delivery)
set_tests_properties(playthrough_packing PROPERTIES LABELS playthrough TIMEOUT 300
  PASS_REGULAR_EXPRESSION "Packing: tap \"Controls/Handle\".*Packing: tap \"MiniGame2/Car/[A-Za-z]+ Door\".*Packing: tap \"Next Button\".*LevelSelection: reached.*reached \"Delivery\"")
