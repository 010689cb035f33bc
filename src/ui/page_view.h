// The page's reader view and transcript (browser build only): beside the
// screen, which plays the game, the page hears the heading, each line the
// game says with its kind and highlights, each question, command and answer,
// and what the game waits for.
#pragma once

// Listens to the game for the page and follows the screen's command reads;
// call it once the screen's operations are in place and before the game
// starts.
void followGameInPage();
