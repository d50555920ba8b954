/*
 * Tests melodyTones, which turns "note,beats" lines into tones from a base frequency, and
 * scaleTones. From the first case, one beat lasts 500 ms and p is 14000 Hz. Lines with an unknown
 * note or a non-numeric length are dropped.
 */
#include "nxt/melodie.h"

#include <gtest/gtest.h>

#include "core/textdatei.h"

namespace lumor {
namespace {

TEST(Melodie, NotesAndStops) {
    EXPECT_EQ(melodyTones("c,1\r\n  A,0.5 \np,2\nc2,1\nxyz,1\nd,zwei\ne,1\n", 440),
              (std::vector<Tone>{{440, 500}, {740, 250}, {14000, 1000}, {880, 500}, {440, 500}}));
    // A line without a comma ends the melody, so e,1 after it is not read.
    EXPECT_EQ(melodyTones("c,1\nohne Komma\ne,1\n", 440).size(), 1u);
    EXPECT_TRUE(melodyTones("c,1\n", 9).empty());
    EXPECT_TRUE(melodyTones("c,1\n", 20002).empty());
    EXPECT_EQ(melodyTones("c,1\n", 20001).size(), 1u);  // its half rounded down is 10000
    const auto song = readFileBytes(std::string(LUMOR_PROGRAM_FOLDER) + "/NXT/lied.txt");
    ASSERT_TRUE(song);
    EXPECT_GT(melodyTones(*song, 262).size(), 20u);
}

TEST(Melodie, Scale) {
    const std::vector<Tone> scale = scaleTones(440, 200);
    ASSERT_EQ(scale.size(), 12u);
    EXPECT_EQ(scale[1], (Tone{466, 200}));
    EXPECT_EQ(scale[11].frequencyHz, 831);
}

}  // namespace
}  // namespace lumor
