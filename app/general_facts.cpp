// SPDX-License-Identifier: GPL-2.0-or-later
// The general facts of the facts box, shown in this order.
#include "app/form.h"

// Builds the texts as a new list on each call and hands it to the caller by value, so changing one
// copy leaves later calls unaffected. The order carries meaning, since several entries lean on the
// one before: the third speaks of "the cloud" that the second introduces, the fourth goes on with
// the cooling disc of the third, and the sixth, "In the same model", makes sense only after the
// fifth has shrunk the Solar System by a billion. Moving or removing an entry therefore means
// rereading its neighbours.
QStringList generalFacts() {
  // Adjacent literals are joined into one string, and only the comma after the last piece ends a
  // fact. Dropping the comma between two facts still compiles, but merges them and leaves fourteen
  // entries instead of fifteen; a comma added inside a fact splits it in two. The pieces are
  // joined with nothing between them, so each piece that continues ends in a space: without it
  // "years to " and "form the" would read "years toform the". The line breaks in the source do not
  // reach the text, which holds no newline of its own.
  return {
      "After the Big Bang it took the universe about a billion years to "
      "form the first galaxies and stars. For some 12 billion years since, "
      "new stars and galaxies have kept forming, many of them from the "
      "remains of older ones.",

      "The Solar System was born from a shrinking, spinning cloud of gas, a "
      "nebula, at the edge of the Milky Way. It contracted to a disc about "
      "the size of Neptune's orbit, warmed to a few thousand degrees and "
      "separated into two clouds.",

      "The hot centre of the cloud became the Sun, about 5 billion years "
      "ago. The rest of the material formed a wide revolving disc around the "
      "young star, and this disc slowly cooled as it turned.",

      "As the disc cooled, gas condensed into tiny particles of rock, metal "
      "and ice. These stuck together into pebbles, rocks and boulders, and "
      "after around 100 million years they had built nine planets in "
      "stable orbits.",

      "Shrink the Solar System by a factor of a billion. The Earth is then "
      "1.3 cm across, the size of a grape, and the Moon is about a foot "
      "away. The Sun is 1.5 metres across, a man's height, and stands 150 "
      "metres, a city block, from the Earth.",

      "In the same model Jupiter is a grapefruit 15 cm across, 5 blocks "
      "from the Sun. Saturn, an orange, is 10 blocks away, and Uranus and "
      "Neptune, two lemons, are 20 and 30 blocks out. A human is the size "
      "of an atom, and the nearest star lies over 9000 km away.",

      "The inner planets are made of rock and metal, because the heat of "
      "the young Sun drove the ice away from the inner system. Gases later "
      "condensed back onto the farther planets, among them the Earth.",

      "The outer planets kept their vapour and grew into gas giants such as "
      "Jupiter and Saturn. The comets live among the icy remnants of the "
      "planets' formation at the cold outer edge of the Solar System.",

      "Meteors, or shooting stars, are bits of dust burning up in the air. "
      "On an average dark night you may see a few an hour; during the "
      "annual showers up to 100 an hour. Very bright meteors are called "
      "fireballs.",

      "Comets are dirty snowballs: ices and dust left over from the "
      "formation of the planets. Because they have changed so little since "
      "then, they are samples of the early history of the Solar System.",

      "Asteroids are rocky fragments about 4.6 billion years old, left over "
      "from the formation of the Solar System. They are also called minor "
      "planets, and most of them orbit the Sun in a belt between Mars and "
      "Jupiter.",

      "The main belt holds millions of asteroids, from Ceres, 940 km across "
      "or about a quarter of the Moon's diameter, down to bodies less than "
      "1 km across. More than 20,000 asteroids have been numbered.",

      "Spectroscopes reveal what asteroids are made of by splitting the "
      "sunlight they reflect. Meteorites found on the Earth, pieces of "
      "asteroids that fell to the ground, give further clues to where they "
      "came from.",

      "About three quarters of the asteroids are very dark, like the "
      "carbonaceous chondrite meteorites; they are called C-type. About one "
      "sixth are reddish stony-iron bodies, the S-type asteroids.",

      "The planets' orbits are ellipses with the Sun at one focus. They are "
      "nearly circular, except those of Mercury and Pluto, and lie close to "
      "the ecliptic, which is inclined 7 degrees to the Sun's equator. "
      "Pluto's orbit is inclined 17 degrees.",
  };
}
