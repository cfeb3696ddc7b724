// movegen-oracle.js: legal moves, SAN, FEN and check flags of each FEN line of a file, by chess.js.
// Output: one line per input position: fen|inCheck|isCheckmate|lan san lan san ...
'use strict';
const fs = require('fs');
const { Chess } = require('chess.js');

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
  const moves = game.moves({ verbose: true }).map((m) => m.lan + ' ' + m.san);
  out.push([game.fen(), game.inCheck() ? 1 : 0, game.isCheckmate() ? 1 : 0, moves.join(' ')].join('|'));
}
process.stdout.write(out.join('\n') + '\n');
