// SPDX-License-Identifier: GPL-2.0-or-later
// The info box's descriptions: each fits its label and gives its body's
// figures.
#include "view/descriptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "view/presentation.h"

namespace {

// Checks the text that `view::describeBody` gives for every body index against a table of phrases
// and figures in the same order. Each text must keep to a length range, consist of plain
// characters, name its body and contain every entry of its row. The entries are compared in lower
// case through this helper, so a phrase may open a sentence with a capital. The helper takes each
// character as unsigned because `std::tolower` is undefined for negative values other than EOF.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return lower;
}

// What each description must say, figures as written there.
const std::vector<std::vector<std::string>> kFacts = {
    /* 0 Sun */ {"100 billion", "5800 K", "1,390,000 km", "1.989e30 kg"},
    /* 1 Mercury */
    {"nearest the Sun", "eighth largest", "57,910,000 km", "0.38 au", "4880 km",
     "3.30e23 kg"},
    /* 2 Venus */
    {"second planet", "sixth largest", "108,200,000 km", "0.72 au",
     "12,103.6 km", "4.869e24 kg"},
    /* 3 Tellus */
    {"the Earth", "our home", "third planet", "fifth largest", "149,600,000 km",
     "1.00 au", "12,756.3 km", "5.9736e24 kg"},
    /* 4 Mars */
    {"fourth planet", "seventh largest", "227,940,000 km", "1.52 au",
     "6,794 km", "6.4219e23 kg"},
    /* 5 Moon */ {"384,403 km", "3,476 km", "27.3 days"},
    /* 6 Jupiter */
    {"fifth planet", "largest", "778,330,000 km", "5.20 au", "142,984 km",
     "1.900e27 kg"},
    /* 7 Saturn */
    {"sixth planet", "second largest", "1,429,400,000 km", "9.54 au",
     "120,536 km", "5.68e26 kg"},
    /* 8 Uranus */
    {"seventh planet", "third largest", "2,870,990,000 km", "19.218 au",
     "51,118 km", "8.683e25 kg"},
    /* 9 Neptune */
    {"eighth planet", "4,504,000,000 km", "30.06 au", "49,532 km",
     "1.0247e26 kg"},
    /* 10 Pluto */
    {"furthest from the Sun", "5,913,520,000 km", "39.5 au", "2274 km",
     "1.27e22 kg"},
    /* 11 Io */
    {"first Galilean moon", "2 days", "slightly larger than the Moon",
     "thin atmosphere of sulphur dioxide", "3630 km"},
    /* 12 Europa */
    {"sixth known satellite", "fourth largest", "second Galilean moon",
     "slightly smaller than the Moon", "3138 km"},
    /* 13 Ganymedes */
    {"third Galilean moon", "7 days", "largest satellite of the solar system",
     "wider than Mercury", "half its mass", "5262 km"},
    /* 14 Callisto */
    {"eighth known satellite", "second largest", "outermost Galilean moon",
     "slightly smaller than Mercury", "4800 km"},
    /* 15 Rhea */
    {"fourteenth known satellite", "second largest", "mostly water ice",
     "less than a third of its mass", "1530 km"},
    /* 16 Titan */
    {"Saturn's largest moon", "16 days", "rock and ice", "opaque atmosphere",
     "5150 km"},
    /* 17 Japetus */
    {"satellite of Saturn", "third largest", "almost entirely of water ice",
     "1460 km"},
    /* 18 Triton */
    {"Neptune's largest moon", "6 days", "retrograde", "25% water ice",
     "the rest rock", "2700 km"},
    /* 19 Charon */
    {"Pluto", "20,000 km", "6.4 days", "water ice", "1270 km"},
};

TEST(Descriptions, EachFitsTheLabelAndGivesItsFigures) {
  // Stops the test at once on a mismatch, because the loop indexes the table by body and a shorter
  // one would be read past its end. A new body therefore needs a row here, at the position of its
  // index.
  ASSERT_EQ(kFacts.size(), size_t(kBodyCount));
  for (int32_t body = 0; body < kBodyCount; ++body) {
    const std::string_view text = view::describeBody(body);
    SCOPED_TRACE(text);
    EXPECT_GE(text.size(), 120u);
    EXPECT_LE(text.size(), 190u);
    // Plain text: the label shows it as it stands.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](unsigned char c) {
      // Allows the space up to the tilde, so line breaks, tabs and accented letters all fail. With
      // one byte to a character, the sizes checked above are also the numbers of characters shown.
      return c >= ' ' && c < 0x7f;
    }));
    // Unlike the facts, the name has to match in upper and lower case as well.
    EXPECT_NE(text.find(view::bodyInfo(body).Name), std::string_view::npos)
        << "names its body";
    for (const std::string& fact : kFacts[body]) {
      // A plain substring search, so digits, commas and spaces must match exactly: "4880 km" is
      // not found in "4,880 km".
      EXPECT_NE(lowerCase(text).find(lowerCase(fact)), std::string::npos)
          << fact;
    }
  }
}

}  // namespace
