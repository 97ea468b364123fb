// SPDX-License-Identifier: GPL-2.0-or-later
// The descriptions of the twenty bodies for the info box. They must fit the
// fixed description label, about 190 characters at most.
#include "view/descriptions.h"

#include <array>

#include "model/model_state.h"  // kBodyCount

namespace view {
namespace {

// Holds the info box's texts in a constant table and hands them out by body number, as views of
// string literals, so a returned view stays valid for the whole run. An entry's place is its key:
// the numbers beside the entries are only comments, so the order must stay that of the body
// indices. Adjacent literals join into one text, hence the blank at the end of each piece but the
// last. A comma lost between two entries would join them too, shift the later texts by one body
// and leave the last one empty, without a compile error.
constexpr std::array<std::string_view, kBodyCount> kDescriptions = {
    // 0 Sun
    "The Sun is one of about 100 billion stars of our galaxy. Its surface "
    "temperature is 5800 K, its diameter 1,390,000 km and its mass "
    "1.989e30 kg.",
    // 1 Mercury
    "Mercury is the planet nearest the Sun and the eighth largest. Orbit: "
    "57,910,000 km or 0.38 au. Diameter: 4880 km. Mass: 3.30e23 kg.",
    // 2 Venus
    "Venus is the second planet from the Sun and the sixth largest. Orbit: "
    "108,200,000 km or 0.72 au. Diameter: 12,103.6 km. Mass: 4.869e24 kg.",
    // 3 Tellus
    "Tellus, the Earth, is our home: the third planet from the Sun and the "
    "fifth largest. Orbit: 149,600,000 km or 1.00 au. Diameter: 12,756.3 km. "
    "Mass: 5.9736e24 kg.",
    // 4 Mars
    "Mars is the fourth planet from the Sun and the seventh largest. Orbit: "
    "227,940,000 km or 1.52 au. Diameter: 6,794 km. Mass: 6.4219e23 kg.",
    // 5 Moon
    "The Moon circles the Earth 384,403 km away. Its diameter is 3,476 km. "
    "It turns once on its axis in the 27.3 days it takes to go round the "
    "Earth, so it always shows us the same face.",
    // 6 Jupiter
    "Jupiter is the fifth planet from the Sun and by far the largest. Orbit: "
    "778,330,000 km or 5.20 au. Diameter: 142,984 km. Mass: 1.900e27 kg.",
    // 7 Saturn
    "Saturn is the sixth planet from the Sun and the second largest. Orbit: "
    "1,429,400,000 km or 9.54 au. Diameter: 120,536 km. Mass: 5.68e26 kg.",
    // 8 Uranus
    "Uranus is the seventh planet from the Sun and the third largest. Orbit: "
    "2,870,990,000 km or 19.218 au. Diameter: 51,118 km. Mass: 8.683e25 kg.",
    // 9 Neptune
    "Neptune, a cold blue giant, is the eighth planet from the Sun. Orbit: "
    "4,504,000,000 km or 30.06 au. Diameter: 49,532 km. Mass: 1.0247e26 kg.",
    // 10 Pluto
    "Pluto is the planet furthest from the Sun, small, cold and dim. Orbit: "
    "5,913,520,000 km or 39.5 au. Diameter: 2274 km. Mass: 1.27e22 kg.",
    // 11 Io
    "Io is the first Galilean moon of Jupiter and circles it in 2 days. "
    "Slightly larger than the Moon, it has a thin atmosphere of sulphur "
    "dioxide and other gases. Diameter: 3630 km.",
    // 12 Europa
    "Europa is the sixth known satellite of Jupiter, its fourth largest and "
    "the second Galilean moon. It is slightly smaller than the Moon. "
    "Diameter: 3138 km.",
    // 13 Ganymedes
    "Ganymedes, the third Galilean moon, circles Jupiter in 7 days. The "
    "largest satellite of the solar system, it is wider than Mercury with "
    "about half its mass. Diameter: 5262 km.",
    // 14 Callisto
    "Callisto is the eighth known satellite of Jupiter, its second largest "
    "and the outermost Galilean moon, only slightly smaller than Mercury. "
    "Diameter: 4800 km.",
    // 15 Rhea
    "Rhea is the fourteenth known satellite of Saturn and its second "
    "largest. It is mostly water ice: rock is less than a third of its "
    "mass. Diameter: 1530 km.",
    // 16 Titan
    "Titan is Saturn's largest moon and circles it in 16 days. Made of rock "
    "and ice, it hides under a thick, opaque atmosphere. Diameter: 5150 km.",
    // 17 Japetus
    "Japetus is a satellite of Saturn, its third largest, and circles it "
    "far out. It is made almost entirely of water ice. Diameter: 1460 km.",
    // 18 Triton
    "Triton is Neptune's largest moon. It circles Neptune in 6 days, "
    "retrograde, against the planet's spin. It is about 25% water ice, the "
    "rest rock. Diameter: 2700 km.",
    // 19 Charon
    "Charon orbits Pluto at 20,000 km in 6.4 days, so close that the two "
    "face each other. Its surface is apparently of water ice. Diameter: "
    "1270 km.",
};

}  // namespace

// The index is a body number, not a selector item: body 6 is Jupiter, while item 6 of the object
// selector is MARS. at() checks the range, so a number outside 0..19 throws std::out_of_range
// instead of reading past the table. Negative numbers are caught as well, since -1 converts to the
// largest std::size_t. The ALL tour keeps within the range by wrapping from Triton, 18, back to
// Mercury, 1. If kBodyCount grew without a new text here, the added body would get an empty
// description, not an exception.
std::string_view describeBody(int32_t body) { return kDescriptions.at(body); }

}  // namespace view
