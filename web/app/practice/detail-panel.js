// The explanation panel: one modal that the drills fill with an explanation
// (a sound, a twister score, an accent sound group or pattern). It closes by
// its close button, a click on the backdrop, or Escape; while open, Tab
// stays inside it, and on closing the focus returns to what opened it.

var detailPanelState = { opener: null, bound: false };

function detailPanelElement() {
  return byId('detail-panel');
}

function fillDetailList(listId, items) {
  var list = byId(listId);
  if (!list) return;
  list.replaceChildren.apply(list, (items || []).map(function (text) {
    var item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
}

// A bold label, then each line on its own line prefixed "• ".
function fillLabelledLines(elementId, label, lines) {
  var holder = byId(elementId);
  if (!holder) return;
  var nodes = [];
  if (label) {
    var strong = document.createElement('strong');
    strong.textContent = label;
    nodes.push(strong);
  }
  (lines || []).forEach(function (line) {
    if (nodes.length) nodes.push(document.createElement('br'));
    nodes.push(document.createTextNode('• ' + line));
  });
  holder.replaceChildren.apply(holder, nodes);
}

// `details`: icon, title, summary, whatHappened, whyLabel + whyLines (or
// whyText), example { heading, text } or none, improve (list), practiceWords
// (list, none hides the section).
function showDetailPanel(details) {
  var panel = detailPanelElement();
  if (!panel) return;
  setText('detail-panel-icon', details.icon || '');
  setText('detail-panel-title', details.title || '');
  setText('detail-panel-summary', details.summary || '');
  setText('detail-what-happened', details.whatHappened || '');
  if (details.whyLines) fillLabelledLines('detail-why-matters', details.whyLabel, details.whyLines);
  else setText('detail-why-matters', details.whyText || '');
  var example = details.example;
  setElementHidden(byId('detail-example-section'), !example);
  if (example) {
    setText('detail-example-heading', example.heading || '📝 Example');
    setText('detail-example-text', example.text || '');
  }
  fillDetailList('detail-improve-list', details.improve);
  var words = details.practiceWords || [];
  setElementHidden(byId('detail-words-section'), words.length === 0);
  var chips = byId('detail-practice-words');
  if (chips) {
    chips.replaceChildren.apply(chips, words.map(function (word) {
      return drillElement('span', 'detail-word-chip', word);
    }));
  }
  openDetailPanel(panel);
}

function openDetailPanel(panel) {
  setupDetailPanelClose();
  if (panel.hidden) detailPanelState.opener = document.activeElement;
  panel.hidden = false;
  panel.classList.add('open');
  var close = byId('detail-panel-close');
  if (close && typeof close.focus === 'function') close.focus();
}

function closeDetailPanel() {
  var panel = detailPanelElement();
  if (!panel || panel.hidden) return;
  panel.hidden = true;
  panel.classList.remove('open');
  var opener = detailPanelState.opener;
  detailPanelState.opener = null;
  if (opener && typeof opener.focus === 'function' && document.contains(opener)) opener.focus();
  if (opener && document.activeElement === opener) return;
  // The opener may have left the screen (a sound card opens the practice
  // screen under the panel): the screen's heading takes the focus instead.
  var heading = document.querySelector('.view.active h1');
  if (heading) {
    heading.tabIndex = -1;
    heading.focus();
  }
}

function panelFocusables(panel) {
  return Array.prototype.filter.call(
    panel.querySelectorAll('button, [href], input, select, textarea, [tabindex]:not([tabindex="-1"])'),
    function (element) { return !element.disabled && !element.closest('[hidden]'); });
}

function keepFocusInPanel(event) {
  var panel = detailPanelElement();
  if (!panel || panel.hidden) return;
  if (event.key === 'Escape') {
    event.preventDefault();
    closeDetailPanel();
    return;
  }
  if (event.key !== 'Tab') return;
  var focusables = panelFocusables(panel);
  if (focusables.length === 0) return;
  var first = focusables[0];
  var last = focusables[focusables.length - 1];
  var inside = panel.contains(document.activeElement);
  if (event.shiftKey && (document.activeElement === first || !inside)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (document.activeElement === last || !inside)) {
    event.preventDefault();
    first.focus();
  }
}

function setupDetailPanelClose() {
  if (detailPanelState.bound) return;
  var panel = detailPanelElement();
  if (!panel) return;
  detailPanelState.bound = true;
  bindOnce(byId('detail-panel-close'), 'click', closeDetailPanel);
  // Only a click on the backdrop itself closes: clicks inside the content bubble up with another target.
  bindOnce(panel, 'click', function (event) {
    if (event.target === panel) closeDetailPanel();
  });
  bindOnce(document, 'keydown', keepFocusInPanel);
}
