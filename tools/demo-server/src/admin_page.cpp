/*
 * Holds the administrator's page as a single string, with style and script inline, so the page
 * needs no further files. Its script asks /admin/api/sessions for the waiting codes at load and
 * every two seconds, and rebuilds the table from the JSON array that comes back. A button posts
 * the code to /admin/api/approve or /admin/api/reject, shows the outcome below the table and
 * refreshes at once instead of waiting for the next tick.
 */
#include "admin_page.h"

namespace demo {

const std::string& adminPageHtml() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ guards this initialization against concurrent first calls. The script relies on
    // the fields code and expires_in_seconds: 125 seconds show as 2:05, and "123456" shows as "123
    // 456" while the buttons still send it unsplit. Server text goes in through textContent, so it
    // is not parsed as markup. If fetching the list fails, the old rows stay.
    static const std::string kPage = R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Pellmore demo server – pairing requests</title>
<style>
  body { font-family: system-ui, sans-serif; margin: 2rem; color: #2b1b18; background: #fff8f6; }
  h1 { font-size: 1.4rem; }
  table { border-collapse: collapse; min-width: 28rem; }
  th, td { text-align: left; padding: .5rem 1rem; border-bottom: 1px solid #e7d6d2; }
  td.code { font-family: ui-monospace, monospace; font-size: 1.3rem; letter-spacing: .15em; }
  button { margin-right: .5rem; padding: .35rem .9rem; border-radius: 6px; border: 1px solid #3b1f1c; cursor: pointer; }
  button.approve { background: #3b1f1c; color: #fff; }
  #message { margin-top: 1rem; min-height: 1.2rem; }
  .empty { color: #7a625d; }
</style>
</head>
<body>
<h1>Pairing requests</h1>
<p>Codes waiting for a decision. The list refreshes every two seconds.</p>
<table>
  <thead><tr><th>Code</th><th>Expires in</th><th></th></tr></thead>
  <tbody id="rows"></tbody>
</table>
<div id="message"></div>
<script>
"use strict";
const headers = { "Content-Type": "application/json", "X-Pellmore-Admin": "1" };

function remaining(seconds) {
  const m = Math.floor(seconds / 60), s = seconds % 60;
  return m + ":" + String(s).padStart(2, "0");
}

async function decide(action, code) {
  const reply = await fetch("/admin/api/" + action, { method: "POST", headers, body: JSON.stringify({ code }) });
  const body = await reply.json().catch(() => ({}));
  document.getElementById("message").textContent =
      reply.ok ? code + ": " + body.status : code + ": " + (body.error || reply.status);
  refresh();
}

async function refresh() {
  const rows = document.getElementById("rows");
  let sessions = [];
  try {
    const reply = await fetch("/admin/api/sessions", { headers });
    sessions = await reply.json();
  } catch (e) {
    document.getElementById("message").textContent = "The server does not answer.";
    return;
  }
  rows.replaceChildren();
  if (sessions.length === 0) {
    const cell = rows.insertRow().insertCell();
    cell.colSpan = 3;
    cell.className = "empty";
    cell.textContent = "No pending pairing request.";
  }
  for (const s of sessions) {
    const row = rows.insertRow();
    const code = row.insertCell();
    code.className = "code";
    code.textContent = s.code.slice(0, 3) + " " + s.code.slice(3);
    row.insertCell().textContent = remaining(s.expires_in_seconds);
    const actions = row.insertCell();
    for (const [action, label] of [["approve", "Approve"], ["reject", "Reject"]]) {
      const button = document.createElement("button");
      button.className = action;
      button.textContent = label;
      button.onclick = () => decide(action, s.code);
      actions.appendChild(button);
    }
  }
}

refresh();
setInterval(refresh, 2000);
</script>
</body>
</html>
)HTML";
    return kPage;
}

}  // namespace demo
