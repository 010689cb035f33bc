// The page's reader view and transcript (browser build only): beside the
// screen, which plays the game, the page is told the heading, each line the
// game says with its kind, each command as the game read it and what the
// game waits for.
#pragma once

// Follows the output record the screen filled in; call it once the screen's
// operations are in place and before the game starts.
void followGameInPage();
