// Word tiles: the sentence-building board of Tense Temple, PictureSpeak and
// Grammar GrandMaster's ordering questions. A tile bank (the sentence's words
// and its distractors, shuffled), a row of slots, and three ways to place a
// tile: tap, drag onto the slots, or Enter/Space on a focused tile, so the
// games play without a mouse. Tapping a filled slot takes its word back.
//
// The state is plain data the games keep in their round:
//   bank     [{ id, word }], ids 0..k-1 in shuffled order
//   placed   ids of the placed tiles, in slot order
//   numSlots number of words of the right sentence
//   locked   the question is answered; nothing moves

(function (games) {
  var DRAG_TYPE = 'text/plain';

  function createTileState(tokens, distractors) {
    var words = (tokens || []).concat(distractors || []);
    var bank = games.shuffle(words).map(function (word, id) { return { id: id, word: String(word) }; });
    return { bank: bank, placed: [], numSlots: (tokens || []).length, locked: false };
  }

  function tileById(state, id) {
    for (var i = 0; i < state.bank.length; i += 1) {
      if (state.bank[i].id === id) return state.bank[i];
    }
    return null;
  }

  function placedWords(state) {
    return state.placed.map(function (id) {
      var tile = tileById(state, id);
      return tile ? tile.word : '';
    });
  }

  function builtSentence(state) {
    return placedWords(state).join(' ');
  }

  // How every game compares a built sentence with a written one: tiles keep
  // the bank's capitals ("The", "In the morning We") and carry no full stop,
  // while the sentences a learner is shown are written as sentences.
  function sentenceKey(text) {
    return String(text == null ? '' : text).trim().replace(/[.!?]+$/, '').replace(/\s+/g, ' ').toLowerCase();
  }

  function sameSentence(a, b) {
    return sentenceKey(a) === sentenceKey(b);
  }

  // Appends a tile when the question is open, the tile exists, is not placed
  // yet and a slot is free; says whether it did.
  function placeTile(state, id) {
    if (state.locked || state.placed.length >= state.numSlots) return false;
    if (!tileById(state, id) || state.placed.indexOf(id) !== -1) return false;
    state.placed.push(id);
    return true;
  }

  function removeAt(state, slotIndex) {
    if (state.locked || slotIndex < 0 || slotIndex >= state.placed.length) return false;
    state.placed.splice(slotIndex, 1);
    return true;
  }

  function resetTiles(state) {
    state.placed = [];
  }

  function slotNode(state, index, redraw) {
    var slot = document.createElement('button');
    slot.type = 'button';
    slot.className = 'wg-slot';
    if (index < state.placed.length) {
      var tile = tileById(state, state.placed[index]);
      slot.classList.add('filled');
      slot.textContent = tile ? tile.word : '';
      slot.setAttribute('aria-label', 'Remove "' + slot.textContent + '" from the sentence');
      slot.disabled = state.locked;
      slot.addEventListener('click', function () {
        if (removeAt(state, index)) redraw();
      });
    } else {
      slot.disabled = true;
      slot.textContent = index === state.placed.length ? '…' : '';
      if (index === state.placed.length) slot.classList.add('next');
    }
    return slot;
  }

  function tileNode(state, tile, options, redraw) {
    var node = document.createElement('button');
    node.type = 'button';
    node.className = 'wg-tile';
    node.textContent = tile.word;
    node.dataset.tileId = String(tile.id);
    var used = state.placed.indexOf(tile.id) !== -1;
    if (used) node.classList.add('used');
    node.disabled = used || state.locked;
    node.addEventListener('click', function () {
      if (placeTile(state, tile.id)) redraw();
    });
    if (options.drag) {
      node.draggable = !node.disabled;
      node.addEventListener('dragstart', function (event) {
        if (event.dataTransfer) event.dataTransfer.setData(DRAG_TYPE, String(tile.id));
      });
    }
    return node;
  }

  // Bound once per slot row; a drop goes to whichever question the row
  // shows now.
  function acceptDrops(slots) {
    if (slots.dataset.wgDropBound === '1') return;
    slots.dataset.wgDropBound = '1';
    slots.addEventListener('dragover', function (event) { event.preventDefault(); });
    slots.addEventListener('drop', function (event) {
      event.preventDefault();
      var current = slots.wgTileState;
      var text = event.dataTransfer ? event.dataTransfer.getData(DRAG_TYPE) : '';
      if (current && /^\d+$/.test(text) && placeTile(current, Number(text))) slots.wgRedraw();
    });
  }

  // Draws the slots and the bank; options: { slots, bank, drag, onChange }.
  // onChange runs after every move the learner makes.
  function renderTiles(state, options) {
    var slots = options.slots;
    var bankNode = options.bank;
    function redraw() {
      renderTiles(state, options);
      if (typeof options.onChange === 'function') options.onChange(state);
    }
    if (slots) {
      slots.wgTileState = state;
      slots.wgRedraw = redraw;
      if (options.drag) acceptDrops(slots);
      var nodes = [];
      for (var i = 0; i < state.numSlots; i += 1) nodes.push(slotNode(state, i, redraw));
      slots.replaceChildren.apply(slots, nodes);
    }
    if (bankNode) {
      var focusedId = document.activeElement && document.activeElement.dataset
        ? document.activeElement.dataset.tileId : undefined;
      bankNode.replaceChildren.apply(bankNode, state.bank.map(function (tile) {
        return tileNode(state, tile, options, redraw);
      }));
      keepKeyboardPlace(bankNode, focusedId);
    }
  }

  // A keyboard learner who places a tile keeps their place in the bank: the
  // focus moves to the next tile still free instead of falling to the page.
  function keepKeyboardPlace(bankNode, focusedId) {
    if (focusedId === undefined) return;
    var tiles = Array.prototype.slice.call(bankNode.querySelectorAll('.wg-tile'));
    var at = tiles.findIndex(function (node) { return node.dataset.tileId === focusedId; });
    if (at === -1) return;
    var free = tiles.slice(at).concat(tiles.slice(0, at)).filter(function (node) { return !node.disabled; });
    if (free.length > 0) free[0].focus();
  }

  games.createTileState = createTileState;
  games.placedWords = placedWords;
  games.builtSentence = builtSentence;
  games.sameSentence = sameSentence;
  games.placeTile = placeTile;
  games.removeTileAt = removeAt;
  games.resetTiles = resetTiles;
  games.renderTiles = renderTiles;
})(WordGames);
