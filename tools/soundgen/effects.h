// The game's effect clips: one function per clip, each returning the raw
// (not yet levelled) samples. Loops come back exactly one period long and
// join without a seam; one-shots end in silence.
#pragma once

#include "synth.h"

namespace soundgen::effects {

Buffer click();       // a UI button press
Buffer pop();         // a bubble bursting; stickers, caps, small things appearing
Buffer whoosh();      // the camera panning, things sliding away
Buffer splash();      // liquid landing in a tank
Buffer pour();        // loop: a stream of juice or flavour pouring
Buffer sprinkle();    // loop: sugar trickling from the spoon
Buffer fizz();        // bubbly fizz rising in a drink
Buffer bubbles();     // loop: the tank bubbling while it heats
Buffer waterFlow();   // loop: water running through the pipe or into the tank
Buffer machineHum();  // loop: a friendly machine working
Buffer flame();       // loop: the burner's flames
Buffer freeze();      // icy shimmer of the cooling glass frosting over
Buffer success();     // the station is complete
Buffer praise();      // a short "ding-ding" for a finished small step
Buffer plop();        // a drop, a fruit landing in the juicer
Buffer tick();        // a wooden tick: a wheel notch, a tiny step
Buffer stir();        // loop: the mixer stirring
Buffer engine();      // loop: the delivery truck's engine
Buffer crank();       // a ratchet: the pour handle or a screw turning
Buffer horn();        // the truck's friendly "beep beep"
Buffer clink();       // glass bottles touching
Buffer thud();        // a soft door or box thump

// Bottle filling station.
Buffer bottleFill();  // juice running into four bottles, its ring rising as they fill (3 s)
// Packing station.
Buffer screwing();    // loop: a screwdriver's ratchet turning a screw
Buffer fanWhirr();    // loop: the packing machine's fans running
Buffer doorShut();    // a truck door swinging shut with its latch

// Touch answers of the Processing station and the shell.
Buffer pickUp();       // a soft rising "bloop": something picked up to drag
Buffer notYet();       // two soft falling notes: a touch on something not ready yet
Buffer locked();       // a padlock rattled over two low notes: a locked station button
Buffer pressButton();  // a chunky toy button press

}  // namespace soundgen::effects
