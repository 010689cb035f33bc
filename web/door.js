// The page's side of the browser door (src/ui/terminal_web.cpp) and of the
// reader view's feed (src/ui/page_view.cpp): each import hands over to the
// page (page.js, reader.js), which owns the screen, the transcript and the
// keys.
mergeInto(LibraryManager.library, {
  $mwkText: function (pointer, length) {
    var text = '';
    var codes = HEAPU32.subarray(pointer >> 2, (pointer >> 2) + length);
    for (var i = 0; i < codes.length; i += 4096)
      text += String.fromCodePoint.apply(null, codes.subarray(i, i + 4096));
    return text;
  },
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
  mwk_page_heading__deps: ['$mwkText'],
  mwk_page_heading: function (title, titleLength, subtitle, subtitleLength) {
    mwkReader.heading(mwkText(title, titleLength), mwkText(subtitle, subtitleLength));
  },
  mwk_page_line__deps: ['$mwkText'],
  mwk_page_line: function (kind, repeatsCommand, text, length, highlights, highlightCount,
                           rows, rowsLength) {
    var ranges = Array.from(HEAP32.subarray(highlights >> 2, (highlights >> 2) + highlightCount * 2));
    var kept = mwkText(rows, rowsLength).split('\n');
    kept.pop();  // each row ends with a line feed
    mwkReader.line(UTF8ToString(kind), mwkText(text, length), ranges, !!repeatsCommand, kept);
  },
  mwk_page_command__deps: ['$mwkText'],
  mwk_page_command: function (text, length) {
    mwkReader.command(mwkText(text, length));
  },
  mwk_page_waits: function (what, score) {
    mwkReader.waits(UTF8ToString(what), score);
  },
});
