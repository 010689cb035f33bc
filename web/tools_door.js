// The author's tools run the program in a worker of their own and never open
// the screen: the browser door's imports are there only to be linked.
mergeInto(LibraryManager.library, {
  mwk_show_screen: function () {},
  mwk_take_key: function () {
    return -1;
  },
  mwk_wait_key: function () {
    return -1;
  },
  mwk_terminal_ended: function () {},
});
