// The page's side of the browser door (src/ui/terminal_web.cpp): each import
// hands over to the page (page.js), which owns the screen and the keys.
mergeInto(LibraryManager.library, {
  mwk_show_screen: function (characters, pairs, pairColours, pairCount) {
    var cells = mwkPage.Rows * mwkPage.Columns;
    mwkPage.showScreen(
      HEAPU32.subarray(characters >> 2, (characters >> 2) + cells),
      HEAPU8.subarray(pairs, pairs + cells),
      HEAP32.subarray(pairColours >> 2, (pairColours >> 2) + pairCount * 6));
  },
  mwk_take_key: function () {
    return mwkPage.takeKey();
  },
  // Suspends the program (Asyncify) until a key comes or the time is up.
  mwk_wait_key: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      mwkPage.waitKey(milliseconds, wakeUp);
    });
  },
  mwk_terminal_ended: function () {
    mwkPage.ended();
  },
});
