// What every in-app page shares: its messages to the game. The game's view listens on
// window.webkit.messageHandlers.game for "game://close" and "game://openurl?url=<address
// without its scheme>"; opened elsewhere (a desktop browser), the page does without it.
(function () {
  "use strict";

  function send(path, args) {
    var handlers = window.webkit && window.webkit.messageHandlers;
    if (!handlers || !handlers.game) {
      return false;
    }
    var text = "game://" + path;
    var query = Object.keys(args || {}).map(function (key) {
      return encodeURIComponent(key) + "=" + encodeURIComponent(args[key]);
    });
    if (query.length > 0) {
      text += "?" + query.join("&");
    }
    handlers.game.postMessage(text);
    return true;
  }

  function onClick(selector, handler) {
    document.querySelectorAll(selector).forEach(function (element) {
      element.addEventListener("click", function (event) {
        event.preventDefault();
        handler(element);
      });
    });
  }

  document.addEventListener("DOMContentLoaded", function () {
    onClick("[data-close]", function () {
      if (!send("close")) {
        window.close();
      }
    });
    // Outside links open in the system browser, never inside the game.
    onClick("a[data-outside]", function (link) {
      var address = link.href.replace(/^https:\/\//, "");
      if (!send("openurl", { url: address })) {
        window.open(link.href, "_blank", "noopener");
      }
    });
  });

  window.GamePage = { send: send };
})();
