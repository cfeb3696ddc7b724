// mate-in-two-oracle.js: the White first moves that force mate in two, by chess.js, for each FEN line of a file.
// Output: one line per input position: the moves in coordinates (e.g. "d1h5"), sorted, space separated;
// a move that mates at once is marked with a trailing "#". "ERROR <message>" for a FEN chess.js refuses.
'use strict';
const fs = require('fs');
const { Chess } = require('chess.js');

function hasMate(game) {
  for (const move of game.moves({ verbose: true })) {
    game.move(move);
    const mate = game.isCheckmate();
    game.undo();
    if (mate) return true;
  }
  return false;
}

// 'mate' when the move mates at once, 'two' when every reply allows a mate, null otherwise.
function judge(game, move) {
  game.move(move);
  let result = 'two';
  const replies = game.moves({ verbose: true });
  if (replies.length === 0) {
    result = game.isCheckmate() ? 'mate' : null;
  } else {
    for (const reply of replies) {
      game.move(reply);
      const ok = hasMate(game);
      game.undo();
      if (!ok) {
        result = null;
        break;
      }
    }
  }
  game.undo();
  return result;
}

const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter((l) => l.trim() !== '');
const out = [];
for (const fen of lines) {
  let game;
  try {
    game = new Chess(fen);
  } catch (e) {
    out.push('ERROR ' + e.message);
    continue;
  }
  const keys = [];
  for (const move of game.moves({ verbose: true })) {
    const r = judge(game, move);
    if (r !== null) keys.push(move.lan + (r === 'mate' ? '#' : ''));
  }
  out.push(keys.sort().join(' '));
}
process.stdout.write(out.join('\n') + '\n');
