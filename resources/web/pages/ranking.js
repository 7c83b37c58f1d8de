// The ranking page's set-up, called by the game once the page has loaded:
//   C.EntryPoint.setupRankingMyScore(myScoreUrl, serialId)  the player's best score and rank
//   C.EntryPoint.setupRankingTop100(top100Url, lang)        the best 100 (lang: 1 ja, 2 en)
// Every text the page shows in its language comes from the data- attributes of #ranking.
(function () {
  "use strict";

  var texts = document.getElementById("ranking").dataset;

  function format(template, value) {
    return template.replace("{0}", value);
  }

  function post(url, fields) {
    var body = Object.keys(fields).map(function (key) {
      return encodeURIComponent(key) + "=" + encodeURIComponent(fields[key]);
    }).join("&");
    return fetch(url, {
      method: "POST",
      cache: "no-store",
      headers: { "Content-Type": "application/x-www-form-urlencoded" },
      body: body,
    }).then(function (response) {
      return response.json().catch(function () {
        return {};
      }).then(function (record) {
        return { status: response.status, record: record };
      });
    });
  }

  function setText(id, text) {
    document.getElementById(id).textContent = text;
  }

  function scoreText(score) {
    return format(texts.scoreFormat, Number(score).toLocaleString(document.documentElement.lang));
  }

  function showMyScore(reply) {
    var card = document.getElementById("my-score-card");
    card.hidden = false;
    var mine = reply.record;
    if (reply.status !== 200 || !(mine.rank > 0)) {
      // A player who has not finished a battle with points yet has no place.
      setText("my-rank", "—");
      setText("my-nickname", mine.nickname || "");
      setText("my-score", reply.status === 200 || reply.status === 404 ? texts.noScore : texts.failed);
      return;
    }
    setText("my-rank", format(texts.rankFormat, mine.rank));
    setText("my-nickname", mine.nickname);
    setText("my-score", scoreText(mine.score));
  }

  function showTop100(reply) {
    var list = document.getElementById("top100");
    var status = document.getElementById("top100-status");
    list.textContent = "";
    var entries = reply.status === 200 && Array.isArray(reply.record.ranking) ? reply.record.ranking : null;
    if (!entries) {
      status.textContent = texts.failed;
      return;
    }
    status.textContent = entries.length === 0 ? texts.empty : "";
    entries.slice(0, 100).forEach(function (entry) {
      var item = document.createElement("li");
      [
        ["rank", format(texts.rankFormat, entry.rank)],
        ["nickname", entry.nickname],
        ["score", scoreText(entry.score)],
      ].forEach(function (cell) {
        var span = document.createElement("span");
        span.className = cell[0];
        span.textContent = cell[1];
        item.appendChild(span);
      });
      list.appendChild(item);
    });
  }

  var unreachable = { status: 0, record: {} };

  window.C = window.C || {};
  window.C.EntryPoint = {
    setupRankingMyScore: function (url, serialId) {
      return post(url, { serialId: serialId }).then(showMyScore, function () {
        showMyScore(unreachable);
      });
    },
    setupRankingTop100: function (url, lang) {
      return post(url, { lang: lang }).then(showTop100, function () {
        showTop100(unreachable);
      });
    },
  };
})();
